// The position readout of the status bar as the pointer moves over the
// canvas of the real main window with the public P16C section: over a drawn
// data window it gives the pointer's place in the window's ranges, over a
// window that is not drawn (the SECTION windows once the section is
// undefined) only the window's number.
#include <QLabel>
#include <QPoint>
#include <QRegularExpression>
#include <QRegularExpressionMatch>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/sections/section_controller.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class PositionReadoutTest : public P16CWindowTest {
 protected:
  QString readoutAt(QPoint p) {
    movePointer(window->canvas(), p);
    return window->statusParts().progressLabel->text();
  }
  static QPoint middleOf(const int* box) { return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }
  // A command of the map's Define Section menu.
  void sectionCommand(int id) {
    ASSERT_NO_FATAL_FAILURE(
        chooseFromCanvasMenu(*window, middleOf(viewModel().map.pixelBox), MenuKey::Map, id, &kSectionMenu));
  }
  static constexpr MenuKey kSectionMenu = MenuKey::Sect;
};

TEST_F(PositionReadoutTest, ValuesOnlyOverDrawnWindows) {
  openP16C("readout");
  sectionDomain();
  // SECTION Mode from the background's menu, then the section loaded.
  const QPoint background(2, 2);
  ASSERT_EQ(window->views().layoutGeometry().windowAt(background.x(), background.y()), -1);
  ASSERT_NO_FATAL_FAILURE(chooseFromCanvasMenu(*window, background, MenuKey::Bckgrd, cmd::SectionMode));
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewSection);
  const std::string sectionFile = root.file("p16c.sec");
  writeFile(sectionFile, ">P16C\n0 0.32 2 0 8\n-152 -20 \n-152 20 \n");
  prompter.chooseFileResult(sectionFile);
  ASSERT_NO_FATAL_FAILURE(sectionCommand(cmd::LoadSection));
  ASSERT_TRUE(window->views().sections().ready());

  // The middle of a drawn window reads the middle of its ranges.
  const WindowSettings& w = viewModel().window(kViewSection, 1);
  ASSERT_EQ(w.painted, 1);
  const QPoint middle = middleOf(w.pixelBox);
  const QString over = readoutAt(middle);
  const QRegularExpressionMatch m = QRegularExpression("^Win 1:  (\\S+)/(\\S+)$").match(over);
  ASSERT_TRUE(m.hasMatch()) << over.toStdString();
  EXPECT_NEAR(m.captured(1).toFloat(), (w.xMin + w.xMax) / 2, std::abs(w.xMax - w.xMin) * 0.05f);
  EXPECT_NEAR(m.captured(2).toFloat(), (w.yMin + w.yMax) / 2, std::abs(w.yMax - w.yMin) * 0.05f);

  // Undefined, the section leaves its windows undrawn where they were.
  ASSERT_NO_FATAL_FAILURE(sectionCommand(cmd::UndefineSection));
  ASSERT_FALSE(window->views().sections().ready());
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  ASSERT_EQ(w.painted, 0);
  ASSERT_EQ(window->views().layoutGeometry().windowAt(middle.x(), middle.y()), 1);
  EXPECT_EQ(readoutAt(middle).toStdString(), "Window 1");
}

}  // namespace
}  // namespace qel::test
