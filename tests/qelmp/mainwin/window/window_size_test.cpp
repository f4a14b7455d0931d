// The main window as it opens: most of the screen when no size was kept, the
// whole page reachable in its scroll view, and every label of the station
// map on the page in the layouts that put the map at the page's left edge,
// at the opening size and enlarged.
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/dialogs/generalsettingsdlg.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"

namespace qel::test {
namespace {

class WindowSizeTest : public UserWindowTest {};

TEST_F(WindowSizeTest, OpensOnMostOfTheScreenWithTheWholePageInReach) {
  QApplication::processEvents();
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect shown = window->geometry();
  EXPECT_TRUE(free.contains(shown));
  EXPECT_GE(shown.width(), free.width() * 8 / 10);
  EXPECT_GE(shown.height(), free.height() * 8 / 10);
  // Scrolled to either end, the view shows the canvas's first and last pixels.
  const QScrollArea* view = window->scrollView();
  EXPECT_EQ(view->widget(), window->canvas());
  EXPECT_EQ(window->canvas()->size(), QSize(window->canvasLayout().canvasWidth, window->canvasLayout().canvasHeight));
  EXPECT_EQ(view->horizontalScrollBar()->maximum(),
            std::max(0, window->canvasLayout().canvasWidth - view->viewport()->width()));
  EXPECT_EQ(view->verticalScrollBar()->maximum(),
            std::max(0, window->canvasLayout().canvasHeight - view->viewport()->height()));
}

// Ink: a pixel that is not the page's white.
bool ink(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0xffffff) != 0xffffff; }

struct LabelCase {
  int layoutTemplate;
  QSize windowSize;   // empty: as the window opens
  float fontFactor;  // General Settings' scale factor over the one the screen gave
};

// The map's frame is the map window's pixel rectangle; its latitude labels
// stand left of it and its longitude labels below it. Every one lies on the
// canvas: labels are there in the strip between the canvas edge and the
// frame, and no ink of them reaches the canvas's outermost pixels (a label
// running off the canvas would be cut there), also in a font the user
// enlarged in General Settings.
TEST_F(WindowSizeTest, EveryLabelOfTheStationMapLiesInsideTheCanvas) {
  const LabelCase cases[] = {{cmd::TemplateStation6, {}, 1.0f},          {cmd::TemplateScatter2, {}, 1.0f},
                             {cmd::TemplateStation6, {1590, 980}, 1.0f}, {cmd::TemplateScatter2, {1590, 980}, 1.0f},
                             {cmd::TemplateStation6, {1590, 980}, 2.0f}, {cmd::TemplateScatter2, {}, 2.0f}};
  openP16C("labels");
  const float screenFactor = window->session().settings.font.baseFontScale;
  for (const LabelCase& c : cases) {
    ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, {subMenuStep(MenuKey::Template), c.layoutTemplate}));
    if (std::abs(window->session().settings.font.fontScaleFac - c.fontFactor * screenFactor) > 0.01f) {
      prompter.onDialog([&](QDialog& d) {
        auto& dialog = dynamic_cast<generalsettingsDlg&>(d);
        dialog.LineEdit1->setText(QString::number(c.fontFactor * screenFactor, 'f', 2));
        dialog.buttonOk->click();
        return dialog.result();
      });
      ASSERT_TRUE(chooseFromMenuBar(*window, MenuKey::Conf, MenuPath{cmd::GeneralSettings}));
    }
    if (!c.windowSize.isEmpty()) resizeSettled(*window, c.windowSize);
    QApplication::processEvents();
    const QImage image = grabCanvas();
    const int* box = viewModel().map.pixelBox;  // left, top, right, bottom
    const int frameHeight = box[3] - box[1];
    const int top = std::max(0, box[1] - frameHeight / 10), bottom = std::min(image.height() - 1, box[3] + frameHeight / 4);
    int leftmost = box[0];
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < box[0] - 1; ++x)
        if (ink(image, x, y)) leftmost = std::min(leftmost, x);
    const std::string what = "template " + std::to_string(c.layoutTemplate) + " in " +
                             std::to_string(window->width()) + " x " + std::to_string(window->height()) +
                             ", fonts x " + std::to_string(c.fontFactor);
    EXPECT_LT(leftmost, box[0] - 4) << what << ": latitude labels left of the frame";
    EXPECT_GT(leftmost, 0) << what << ": a latitude label runs off the canvas";
    int cutBelow = 0;
    for (int x = box[0]; x <= box[2]; ++x) cutBelow += ink(image, x, image.height() - 1) ? 1 : 0;
    EXPECT_EQ(cutBelow, 0) << what << ": longitude labels run off the canvas's bottom";
  }
}

}  // namespace
}  // namespace qel::test
