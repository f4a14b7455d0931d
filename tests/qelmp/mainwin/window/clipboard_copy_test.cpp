// Clipboard Copy through the real main window: the points of a data window
// and the map's station list land on the clipboard as tab-separated lines,
// written here from the values the stations were made with.
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/plotvalues/dialogs/oaexportdlg.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/views.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

using platform::cformat;
constexpr float kMiss = bromlet::xmiss;

// Three stations of cruise "P16": the first lacks a salinity, the second a
// depth, the third has only a temperature that is missing.
std::vector<ProfileSpec> clipStations() {
  std::vector<ProfileSpec> stations(3);
  stations[0] = {10.0f, -5.0f, "B", {10, 50, 100}, {20, 15, 12}, {35.1f, 35.2f, kMiss}, 1999, 3, 5, 4000.5f, 100.7f};
  stations[1] = {350.0f, 12.5f, "C", {10, kMiss, 300}, {19, 14, 8}, {35.0f, 34.9f, 34.7f}, 2001, 11, 23, 5210.0f,
                 300.0f};
  stations[2] = {5.0f, 40.25f, "B", {20}, {kMiss}, {34.5f}, 1987, 1, 30, 812.9f, 20.0f};
  return stations;
}

class ClipboardCopyTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->session().paths.coastDir = sourceDir() + "/data/coast/";
    makeProfileCollection(temp, root.file("clip"), clipStations());
    ASSERT_EQ(window->session().collection.openFile(root.file("clip.var")), 0);
    QGuiApplication::clipboard()->setText("before");
  }
  // Clipboard Copy with the pointer over window n.
  void copyWindow(int n) {
    window->pointer().hoverKey = 2;
    window->pointer().hitWindow = n;
    window->getSelectedID(cmd::ClipboardCopy);
    window->processMenuItem();
  }
  // The identifier dialog answered with id and the missing-value box.
  void answerIdentifier(const std::string& id, bool includeMissing, std::string* proposed = nullptr) {
    prompter.onDialog([=](QDialog& d) {
      auto& dialog = dynamic_cast<oaexportDlg&>(d);
      if (proposed) *proposed = dialog.LineEdit1->text().toStdString();
      dialog.LineEdit1->setText(QString::fromStdString(id));
      dialog.CheckBox1->setChecked(includeMissing);
      dialog.processOK();
      return 1;
    });
  }
  static std::string clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }
  void expectNotice(const std::string& text) {
    ASSERT_FALSE(prompter.prompts().empty());
    EXPECT_EQ(prompter.prompts().back().caption, "Copying to Clipboard ...");
    EXPECT_EQ(prompter.prompts().back().text, text);
  }
  // A SCATTER window of temperature over salinity coloured by depth.
  void scatterWindowWithDepth() {
    window->getSelectedID(cmd::ScatterMode);
    window->processMenuItem();
    ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
    WindowSettings& w = viewModel().window(kViewScatter, 1);
    w.xVar = 3;
    w.yVar = 2;
    w.zVar = 1;
  }
};

// Every sample with both axis values, in station order; a missing depth
// leaves its point out, or writes -1e+10 when the user asks for such points.
TEST_F(ClipboardCopyTest, WindowPointsWithTheirStationsInTheWindowsOrder) {
  scatterWindowWithDepth();
  for (const bool includeMissing : {false, true}) {
    SCOPED_TRACE(includeMissing);
    std::string proposed;
    answerIdentifier("P16 export", includeMissing, &proposed);
    copyWindow(1);
    EXPECT_EQ(proposed, "clip Window=1");
    std::string expected = "P16 export\nSalinity [psu]\tTemperature [~$d~#C]\tDepth [m]\tiSeqNo\tCruise\tStation\n";
    int n = 0;
    for (const ProfileSpec& s : clipStations()) {
      ++n;
      for (size_t i = 0; i < s.depth.size(); ++i) {
        if (s.salinity[i] == kMiss || s.temperature[i] == kMiss) continue;
        if (s.depth[i] == kMiss && !includeMissing) continue;
        expected += cformat("%g\t%g\t%g\t%d\tP16\t%d\n", s.salinity[i], s.temperature[i], s.depth[i], n, n);
      }
    }
    EXPECT_EQ(clipboard(), expected);
    expectNotice("Data of Window 1 Copied to Clipboard");
  }
  EXPECT_NE(clipboard().find("34.9\t14\t-1e+10\t2\tP16\t2\n"), std::string::npos);
}

// A STATION window has no colour column, whatever its Z variable says.
TEST_F(ClipboardCopyTest, StationWindowsCopyTwoValuesPerPoint) {
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewStation);
  RCollection& c = window->session().collection;
  StationListEntry e;
  ASSERT_TRUE(c.readValidStation(2, e));
  c.currentStation().picked().append({2, e.station, 1.0f, 0.0f});
  WindowSettings& w = viewModel().window(kViewStation, 1);
  w.xVar = 2;
  w.yVar = -1;
  w.zVar = 3;
  answerIdentifier("profile", false);
  copyWindow(1);
  EXPECT_EQ(clipboard(),
            "profile\nTemperature [~$d~#C]\tDepth [m]\tiSeqNo\tCruise\tStation\n"
            "19\t10\t2\tP16\t2\n8\t300\t2\tP16\t2\n");
}

// The valid stations with their header data; the station at 350 E is shown
// west of Greenwich as the map shows it, dates blank-padded.
TEST_F(ClipboardCopyTest, MapCopiesTheStationList) {
  ASSERT_EQ(clampMapDomain(viewModel(), window->session().collection, -30.0f, -60.0f, 30.0f, 60.0f), 1);
  window->views().redraw({.map = true});
  ASSERT_EQ(window->session().collection.selection.validCount, 3);
  copyWindow(0);
  std::string expected =
      "No\tiSeqNo\tCruise\tStation\tType\tLongitude\tLatitude\tmm/dd/yyyy\tBottom Depth [m]\tDeepest [m]\n";
  const std::vector<ProfileSpec> s = clipStations();
  const float shownLon[3] = {10.0f, -10.0f, 5.0f};
  for (int k = 0; k < 3; ++k)
    expected += cformat("%d\t%d\tP16\t%d\t%s\t%g\t%g\t%2d/%2d/%4d\t%d\t%d\n", k + 1, k + 1, k + 1, s[k].type,
                        shownLon[k], s[k].lat, s[k].month, s[k].day, s[k].year, static_cast<int>(s[k].bottomDepth),
                        static_cast<int>(s[k].deepestDepth));
  EXPECT_EQ(clipboard(), expected);
  EXPECT_NE(expected.find("\t 3/ 5/1999\t4000\t100\n"), std::string::npos);
  expectNotice("Station List Copied to Clipboard");
}

// Cancel, a window without points and the background leave the clipboard
// alone and show nothing.
TEST_F(ClipboardCopyTest, NothingCopiedLeavesTheClipboardAlone) {
  scatterWindowWithDepth();
  prompter.onDialog([](QDialog&) { return 0; });
  copyWindow(1);
  WindowSettings& w = viewModel().window(kViewScatter, 2);
  w.xVar = 3;
  w.yVar = 2;
  w.zVar = 0;
  w.xMin = 0.0f;
  answerIdentifier("none", false);
  window->session().collection.selection.criteria.latMin = 80.0f;  // no station passes
  window->views().redraw({.map = true});
  ASSERT_EQ(window->session().collection.selection.validCount, 0);
  copyWindow(2);
  copyWindow(-1);
  EXPECT_EQ(clipboard(), "before");
  for (const RecordedPrompt& p : prompter.prompts()) EXPECT_NE(p.caption, "Copying to Clipboard ...");
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace qel::test
