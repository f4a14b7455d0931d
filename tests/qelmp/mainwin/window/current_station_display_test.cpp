// The current station as the screen shows it, judged by an oracle that
// shares nothing with the drawing: the public P16C section opened from the
// File menu of the real main window (or a bottle file imported into a new
// collection), layouts chosen from the menus and samples stepped with the
// keys; the pixels where the current station's samples must fall are worked
// out from its values and each window's ranges and pixel box, and the
// profile's colour must be there on the screen (current_station_oracle.h).
#include <QDialog>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/profile_oracle.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class CurrentStationDisplayTest : public P16CWindowTest {
 protected:
  // The whole canvas in view: the oracle reads the screen.
  void SetUp() override {
    P16CWindowTest::SetUp();
    if (!IsSkipped()) showWholeCanvas(*window);
  }
  // File > Open Collection of a fresh copy of the section.
  void openFromMenu() {
    prompter.chooseFileResult(copyP16C("p16c"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::File}, cmd::OpenCollection));
    ASSERT_TRUE(window->session().collection.isOpen);
    ASSERT_GT(window->session().collection.selection.validCount, 30);
  }
  void useTemplateFromMenu(int id) {
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Conf, MenuKey::Template}, id));
  }
  // The middle of data window n's frame.
  static QPoint windowMiddle(int n) {
    const int* box = viewModel().window(kViewStation, n).pixelBox;
    return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  }
  void press(Qt::Key key) {
    QTest::keyClick(window.data(), key);
    QTest::qWait(1);
  }

  // Every data window of the view mode is drawn and holds samples of the
  // current station, and the screen shows its profile there with a cross
  // at the current sample when it lies there.
  void expectCurrentStationShown(const std::string& when) {
    SCOPED_TRACE(when);
    const RStation& s = window->session().currentStation.station();
    const int limit = window->session().collection.selection.criteria.qualityLimit;
    const int mode = window->session().runStatus.viewMode();
    int windows = 0;
    for (int n = 1; n <= viewModel().windowCounts[mode]; ++n) {
      const WindowSettings& w = viewModel().window(mode, n);
      if (!w.valid || w.xVar == 0) continue;
      ++windows;
      EXPECT_TRUE(w.painted == 1 && w.redraw == 0) << "window " << n << " drawn";
      EXPECT_FALSE(profileInWindow(s, limit, w).empty()) << "window " << n << " holds samples of the current station";
    }
    EXPECT_GT(windows, 0);
    EXPECT_EQ(currentStationFaults(*window), "");
  }
};

TEST_F(CurrentStationDisplayTest, EveryStationWindowShowsTheCurrentStationAtStartUp) {
  ASSERT_NO_FATAL_FAILURE(openFromMenu());
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);
  ASSERT_EQ(viewModel().windowCounts[kViewStation], 6);
  expectCurrentStationShown("opened");
}

// Each layout template of the STATION and SCATTER modes, chosen from
// Configuration > Use Template.
TEST_F(CurrentStationDisplayTest, EveryLayoutTemplateShowsTheCurrentStation) {
  ASSERT_NO_FATAL_FAILURE(openFromMenu());
  for (const int id : {cmd::TemplateStation2, cmd::TemplateStation6, cmd::TemplateScatter2, cmd::TemplateScatter6}) {
    ASSERT_NO_FATAL_FAILURE(useTemplateFromMenu(id));
    ASSERT_EQ(window->session().runStatus.viewMode(), id <= cmd::TemplateStation6 ? kViewStation : kViewScatter);
    expectCurrentStationShown("template " + std::to_string(id));
  }
}

// The first and the last sample of stations, stepped to with the keys:
// the profile stays in every window, and the current sample's cross shows
// where the sample lies in the window, the frame included.
TEST_F(CurrentStationDisplayTest, FirstAndLastSampleKeepTheProfile) {
  ASSERT_NO_FATAL_FAILURE(openFromMenu());
  const struct {
    const char* name;
    Qt::Key key;
  } steps[] = {{"last sample", Qt::Key_End},           {"first sample", Qt::Key_Home},
               {"wrapped to the last", Qt::Key_Up},    {"wrapped to the first", Qt::Key_Down},
               {"next station", Qt::Key_Right},        {"its last sample", Qt::Key_End},
               {"station before", Qt::Key_Left},       {"its first sample", Qt::Key_Home}};
  for (const auto& step : steps) {
    press(step.key);
    const int samples = window->session().currentStation.station().count[1];
    const bool last = step.key == Qt::Key_End || step.key == Qt::Key_Up;
    if (step.key != Qt::Key_Right && step.key != Qt::Key_Left) {
      ASSERT_EQ(window->session().currentStation.cursor().sample, last ? samples - 1 : 0) << step.name;
    }
    expectCurrentStationShown(step.name);
  }
}

// A window whose depth range ends above the deepest sample: at the last
// sample the window keeps the profile down to its bottom edge.
TEST_F(CurrentStationDisplayTest, ProfileStaysWhileTheCurrentSampleLiesOutsideTheWindow) {
  ASSERT_NO_FATAL_FAILURE(openFromMenu());
  constexpr int kOxygenWindow = 3;
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<setaxrangeDlg&>(d);
    const bool reversed = dialog.LineEdit3->text().toFloat() > dialog.LineEdit4->text().toFloat();
    dialog.LineEdit3->setText(reversed ? "1000" : "0");
    dialog.LineEdit4->setText(reversed ? "0" : "1000");
    dialog.PushButton1->click();
    return 1;
  });
  ASSERT_NO_FATAL_FAILURE(chooseFromCanvasMenu(*window, windowMiddle(kOxygenWindow), MenuKey::DatWin, cmd::SetRanges));
  const WindowSettings& w = viewModel().window(kViewStation, kOxygenWindow);
  ASSERT_EQ(std::max(w.yMin, w.yMax), 1000.0f);
  press(Qt::Key_End);
  const int last = window->session().currentStation.station().count[1] - 1;
  ASSERT_EQ(window->session().currentStation.cursor().sample, last);
  ASSERT_GT(window->session().currentStation.station().getValue(1, last, 0.0f), 1000.0f)
      << "the last sample lies below the window";
  expectCurrentStationShown("last sample");
}

// File > New with the bottle variables, then a bottle file imported into
// the empty collection from the Import menu: the STATION windows come with
// the first stations, the current one's profile in them.
TEST_F(CurrentStationDisplayTest, ImportIntoANewCollectionDrawsTheWindows) {
  const std::string bottles = sharedDataFile("whp-bottle/33RR20080204_mini_hy1.csv");
  if (bottles.empty()) GTEST_SKIP() << "the public bottle file is not available";
  ASSERT_NO_FATAL_FAILURE(newBottleCollectionFromMenu("fresh"));
  ASSERT_EQ(window->session().collection.stationCount, 0);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);

  prompter.chooseFileResult(bottles);
  answerVariableIdentification(prompter, 2);  // the third variable is the salinity
  answerImportOptions(prompter);              // the variables as the import pairs them
  prompter.answer("&OK");                     // the summary
  prompter.answer("&No");                     // no problem report
  ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, {MenuKey::Imp, importSubMenu(0)}, cmd::ImportWhpBottleFile));
  ASSERT_EQ(window->session().collection.stationCount, 5);
  expectWindowFramesDrawn(grabCanvas());
  expectCurrentStationShown("imported");
}

}  // namespace
}  // namespace qel::test
