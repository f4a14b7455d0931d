// The axis title below a SECTION window as the screen shows it after the
// commands that draw that window again, in the real main window with the
// public P16C section along a spine of latitude: "SECTION 2 Win" chosen from
// the menus, the section loaded from the map's menu, window 1 zoomed,
// zoomed out and reset to its full range from its own menu and its
// outliers inspected from the Utilities menu. The title must stay whole:
// as many rows of ink as its font size asks for, the same rows as after
// Redraw (All), and clear of the frames of the other windows.
#include <QImage>
#include <QPoint>
#include <QRadioButton>
#include <QRect>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/quality/dialogs/outlieraction.h"
#include "qelmp/views/sections/section_controller.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/outlier_answers.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/page_ink.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr int kTitledWindow = 1;
constexpr float kTitlePointsPerCm = 28.35f;

class SectionTitlesTest : public P16CWindowTest {
 protected:
  static QPoint middleOf(const int* box) { return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}; }
  static const WindowSettings& sectionWindow(int n) { return viewModel().window(kViewSection, n); }

  // SECTION 2 Win with the section of a spine along 152 W, its distance
  // axis labelled in latitudes.
  void openSection2Win() {
    openP16C("titles");
    sectionDomain();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf, MenuKey::Template}, cmd::TemplateSection2));
    const std::string path = root.file("p16c.sec");
    writeFile(path, ">P16C\n2 0.32 2 0 8\n-152 -20 \n-152 20 \n");
    prompter.chooseFileResult(path);
    const MenuKey sectionMenu = MenuKey::Sect;
    ASSERT_NO_FATAL_FAILURE(chooseFromCanvasMenu(*window, middleOf(viewModel().map.pixelBox), MenuKey::Map,
                                                 cmd::LoadSection, &sectionMenu));
    ASSERT_TRUE(window->views().sections().ready());
    ASSERT_EQ(viewModel().windowCounts[kViewSection], 2);
  }

  // The title's text size in pixels, from its annotation.
  static float titlePixels(const std::string& text) {
    const GObjectTable& table = gobjectTable();
    for (int i = 0; i < table.count(); ++i) {
      const GObject& o = table.at(i);
      const auto* a = std::get_if<GOAnnotation>(&o.body);
      if (a && getGObjectProperty(o, GOPROP_PARENT) == kTitledWindow && text == a->Text)
        return static_cast<float>(a->ptSize) * VY.pixPerPage / kTitlePointsPerCm;
    }
    return 0.0f;
  }

  // Where window 1's x title shows: below its frame, round its middle,
  // above the frame of window 2, the last run of rows of ink wider than
  // twice the text's height, as a word of eight letters is (the ticks and
  // tick labels of window 1 come before it; a tick label of window 2 and
  // the marker of its current sample, narrower, may reach up beside it).
  QRect titleInk(float textPixels) const {
    const QImage image = grabCanvas();
    const int* box = sectionWindow(kTitledWindow).pixelBox;
    const int middle = (box[0] + box[2]) / 2, reach = (box[2] - box[0]) / 8;
    // The frames are drawn a pixel outside their boxes as well.
    const QRect below(QPoint(middle - reach, box[3] + 2), QPoint(middle + reach, sectionWindow(2).pixelBox[1] - 2));
    const std::vector<InkRun> rows = inkRuns(image, below, true, 1);
    for (auto run = rows.rbegin(); run != rows.rend(); ++run) {
      const QRect ink = inkBox(image, QRect(QPoint(below.left(), run->first), QPoint(below.right(), run->last)));
      if (static_cast<float>(ink.width()) > 2.0f * textPixels) return ink;
    }
    return {};
  }

  // The title whole, where Redraw (All) draws it, and clear of the frames
  // of window 2 and of the map.
  void expectTitleWhole(const QRect& redrawn, float textPixels) {
    const QRect ink = titleInk(textPixels);
    ASSERT_FALSE(ink.isEmpty()) << "the title has ink";
    EXPECT_GE(static_cast<float>(ink.height()), 0.6f * textPixels) << "rows " << ink.top() << ".." << ink.bottom();
    EXPECT_EQ(ink, redrawn);
    for (const int* frame : {sectionWindow(2).pixelBox, static_cast<const int*>(viewModel().map.pixelBox)})
      EXPECT_FALSE(ink.intersects(QRect(QPoint(frame[0], frame[1]), QPoint(frame[2], frame[3]))));
  }

  void onWindow(int id) {
    ASSERT_NO_FATAL_FAILURE(
        chooseFromCanvasMenu(*window, middleOf(sectionWindow(kTitledWindow).pixelBox), MenuKey::DatWin, id));
  }
  // Zoom: the band from a quarter to three quarters of the window.
  void zoom() {
    const int* box = sectionWindow(kTitledWindow).pixelBox;
    const int w = box[2] - box[0], h = box[3] - box[1];
    CanvasScript script(zoomBandSteps(window->canvas(), window.data(), QPoint(box[0] + w / 4, box[3] - h / 4),
                                      QPoint(box[2] - w / 4, box[1] + h / 4)));
    ASSERT_NO_FATAL_FAILURE(onWindow(cmd::Zoom));
    EXPECT_TRUE(script.finished());
  }
  // Find Outliers of the temperature above 27 degrees, inspected: the first
  // flagged questionable, then the inspection ends.
  void inspectOutliers() {
    answerOutlierInspection(prompter, 1, "-2", "27", &outlieractionDlg::RBQuestionable);  // TEMPERATURE
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Util}, cmd::FindOutliers));
  }
};

TEST_F(SectionTitlesTest, WindowCommandsKeepTheTitleBelowTheWindowWhole) {
  ASSERT_NO_FATAL_FAILURE(openSection2Win());
  const float textPixels = titlePixels("Latitude");
  ASSERT_GT(textPixels, 0.0f) << "window 1 is titled Latitude";
  ASSERT_NO_FATAL_FAILURE(chooseFromCanvasMenu(*window, QPoint(2, 2), MenuKey::Bckgrd, cmd::Redraw));  // Redraw (All)
  const QRect redrawn = titleInk(textPixels);
  ASSERT_NO_FATAL_FAILURE(expectTitleWhole(redrawn, textPixels));

  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"zoom out", [this] { onWindow(cmd::ZoomOut); }},
      {"full range", [this] { onWindow(cmd::FullRange); }},
      {"zoom", [this] { zoom(); }},
      {"outlier inspection", [this] { inspectOutliers(); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    command();
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    expectWindowFramesDrawn(grabCanvas());
    expectTitleWhole(redrawn, textPixels);
  }
}

}  // namespace
}  // namespace qel::test
