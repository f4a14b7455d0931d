// What the view shows first of a collection, judged on the pixels the
// scroll view shows on the screen: the real main window in a window smaller
// than its canvas (as on a desktop where the window does not fill the
// screen), scrolled away to the canvas's far corner as a user may have left
// it; then a start on the public P16C section, File > Open, File > New, each
// layout template, Load Configuration and each view mode chosen from the
// menus, and the open of a collection whose configuration is kept beside
// it. After each the view shows the page's left edge with the titles of the
// left column, and the station map's frame whole.
#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {
namespace {

class FirstViewTest : public P16CWindowTest {
 protected:
  // A window too narrow to hold the page legibly: the canvas scrolls.
  void smallerThanTheCanvas() {
    resizeSettled(*window, QSize(700, 700));
    ASSERT_EQ(window->display().canvasScrollable, 1);
  }
  // The view scrolled to the canvas's bottom-right corner, as the bars' thumbs dragged there.
  void scrollAway() {
    for (QScrollBar* bar : {window->scrollView()->horizontalScrollBar(), window->scrollView()->verticalScrollBar()})
      bar->setSliderPosition(bar->maximum());
    QApplication::processEvents();
    ASSERT_GT(window->scrollView()->horizontalScrollBar()->value(), 0);
  }

  // What the screen shows in the scroll view, once the paints asked for are done.
  QImage viewPixels() {
    QApplication::processEvents();
    QWidget* view = window->scrollView()->viewport();
    const QRect shown(view->mapTo(window.data(), QPoint(0, 0)), view->size());
    return window->screen()
        ->grabWindow(window->winId(), shown.x(), shown.y(), shown.width(), shown.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // Where canvas pixel p shows in the view.
  QPoint inView(QPoint p) const { return window->canvas()->mapTo(window->scrollView()->viewport(), p); }

  // The frame of a box of canvas pixels in the frame colour on the screen:
  // the box lies within the view, and nine in ten points along its sides
  // show the colour.
  void expectFrameInView(const QImage& shown, const int* box, QRgb frame, const std::string& what) {
    const QRect inside(inView(QPoint(box[0], box[1])), inView(QPoint(box[2], box[3])));
    EXPECT_TRUE(shown.rect().contains(inside)) << what << " at (" << inside.left() << ", " << inside.top() << ")-("
                                               << inside.right() << ", " << inside.bottom() << ") beyond the view of "
                                               << shown.width() << " x " << shown.height();
    int onFrame = 0, looked = 0;
    for (int k = 0; k <= 20; ++k) {
      const int x = inside.left() + inside.width() * k / 20, y = inside.top() + inside.height() * k / 20;
      for (const QPoint p : {QPoint(x, inside.top()), QPoint(x, inside.bottom()), QPoint(inside.left(), y),
                             QPoint(inside.right(), y)}) {
        ++looked;
        onFrame += colourNear(shown, p, frame, 1) ? 1 : 0;
      }
    }
    EXPECT_GE(onFrame, looked * 9 / 10) << what << ": " << onFrame << " of " << looked << " points of its frame shown";
  }

  // The view at the page's left edge, the station map's frame whole, and
  // left of the leftmost data window the ink of its axis titles.
  void expectFirstView(const std::string& when) {
    SCOPED_TRACE(when);
    const QImage shown = viewPixels();
    EXPECT_EQ(inView(QPoint(0, 0)).x(), 0) << "the page's left edge at the view's left edge";
    const MapSettings& m = viewModel().map;
    const int mode = window->session().runStatus.viewMode();
    // In the SURFACE mode the windows take the map's place.
    if (mode != kViewSurface) {
      ASSERT_EQ(m.painted, 1);
      expectFrameInView(shown, m.pixelBox, paletteColour(std::max(m.axisColor, 0)), "the station map");
    }
    if (mode < kViewStation) return;
    const WindowSettings* leftmost = nullptr;
    for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
      const WindowSettings& w = viewModel().window(mode, n);
      if (w.valid && w.painted == 1 && (!leftmost || w.pixelBox[0] < leftmost->pixelBox[0])) leftmost = &w;
    }
    if (!leftmost) return;
    const QPoint top = inView(QPoint(0, leftmost->pixelBox[1])), bottom = inView(QPoint(0, leftmost->pixelBox[3]));
    const int titlesEnd = inView(QPoint(leftmost->pixelBox[0] - 2, 0)).x();
    int ink = 0;
    for (int y = std::max(top.y(), 0); y <= std::min(bottom.y(), shown.height() - 1); ++y)
      for (int x = 0; x < std::min(titlesEnd, shown.width()); ++x) ink += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(ink, 20) << "the titles left of the leftmost window";
  }

  void openFromMenu(const std::string& name) {
    prompter.chooseFileResult(copyP16C(name));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::File}, cmd::OpenCollection));
    ASSERT_TRUE(window->session().collection.isOpen);
  }
};

// `make run`: the program started on the sample section, its window stored
// at nine tenths of the screen each way, where the canvas scrolls (the test
// screen is too small for the page at a legible scale).
class StartOnP16CTest : public FirstViewTest {
 protected:
  std::string moreSettings() override {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return "[Geometry]\nHeight = " + std::to_string(screen.height() * 9 / 10) + "\nLeft = 0\nTop = 0\nWidth = " +
           std::to_string(screen.width() * 9 / 10) + "\nshowMaximized = 0\n";
  }
  std::vector<std::string> startArguments() override { return {"qelmp", copyP16C("started")}; }
};

TEST_F(StartOnP16CTest, TheStartShowsThePageFromItsLeftEdge) {
  ASSERT_TRUE(window->session().collection.isOpen);
  ASSERT_EQ(window->display().canvasScrollable, 1);
  expectFirstView("started");
}

TEST_F(FirstViewTest, OpenNewTemplatesConfigurationsAndModesShowThePageFromItsLeftEdge) {
  ASSERT_NO_FATAL_FAILURE(smallerThanTheCanvas());
  ASSERT_NO_FATAL_FAILURE(scrollAway());
  ASSERT_NO_FATAL_FAILURE(openFromMenu("opened"));
  expectFirstView("File > Open Collection");

  ASSERT_NO_FATAL_FAILURE(scrollAway());
  ASSERT_NO_FATAL_FAILURE(newBottleCollectionFromMenu("fresh"));
  expectFirstView("File > New");

  ASSERT_NO_FATAL_FAILURE(openFromMenu("layouts"));
  for (const int id : {cmd::TemplateStation2, cmd::TemplateStation6, cmd::TemplateScatter2, cmd::TemplateScatter6,
                       cmd::TemplateSection2, cmd::TemplateSection3, cmd::TemplateSection5, cmd::TemplateSurface1,
                       cmd::TemplateSurface2, cmd::TemplateSurface4, cmd::TemplateSurface6, cmd::TemplateSurface9,
                       cmd::TemplateSurface12}) {
    ASSERT_NO_FATAL_FAILURE(scrollAway());
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf, MenuKey::Template}, id));
    expectFirstView("template " + std::to_string(id));
  }

  // The STATION 6 Win layout saved, the view left elsewhere, loaded again.
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf, MenuKey::Template}, cmd::TemplateStation6));
  const std::string configuration = root.file("six.cfg");
  prompter.chooseFileResult(configuration);
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf}, cmd::SaveConfigurationAs));
  ASSERT_NO_FATAL_FAILURE(scrollAway());
  prompter.chooseFileResult(configuration);
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf}, cmd::LoadConfiguration));
  expectFirstView("Configuration > Load Configuration");

  // A collection whose configuration is kept beside it ("<name>.cfg"): the
  // open lays the canvas out as that file says, here SCATTER 6 Win saved
  // from the collection open before (a collection opened without one shows
  // the STATION mode).
  const std::string stored = copyP16C("stored");
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf, MenuKey::Template}, cmd::TemplateScatter6));
  prompter.chooseFileResult(root.file("stored.cfg"));
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf}, cmd::SaveConfigurationAs));
  ASSERT_NO_FATAL_FAILURE(scrollAway());
  prompter.chooseFileResult(stored);
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::File}, cmd::OpenCollection));
  ASSERT_TRUE(window->session().collection.isOpen);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter) << "the stored configuration was not read";
  ASSERT_EQ(viewModel().windowCounts[kViewScatter], 6);
  expectFirstView("File > Open Collection with its stored configuration");

  for (const ModeEntry& mode : kModes) {
    ASSERT_NO_FATAL_FAILURE(scrollAway());
    ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), backgroundPoint(*window), {mode.item})) << mode.name;
    ASSERT_EQ(window->session().runStatus.viewMode(), mode.viewMode);
    expectFirstView(mode.name);
  }
}

}  // namespace
}  // namespace qel::test
