// The Utilities commands Find Outliers, Find Redundant Stations, Temporal
// Distribution and Data Retrieval from their menu items in the main window
// started on the build's installation tree.
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/textfile.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/views/quality/dialogs/outlier.h"
#include "qelmp/views/quality/dialogs/outlieraction.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "qelmp/views/quality/dialogs/redundanttol.h"
#include "qelmp/views/temporal/dialogs/tempdistr.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/failing_viewer.h"
#include "tests/qelmp/mainwin/window/outlier_answers.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;
// Drives four data-quality commands through their menu items and checks what they show and leave
// on disk. The fixture starts the window, writes a small collection with known oddities and opens
// it, so the expected results follow from the planted values. A test queues its dialog answers
// with the prompter first and then triggers the command, because the dialogs run inside that call.
// Edited stations are read back by a second collection after the window has closed its own. The
// last test repeats the outlier run on a public bottle file, with the expected count parsed from
// that file separately.
const std::string kQualityTree = QEL_INSTALL_TREE_DIR "/";

// The length of temperatures sets the number of samples of the station; depths are not planted but
// derived from the sample's position. Months count from 1, so March is 3 here and index 2 in the
// monthly histogram.
struct PlantedStation {
  float lon, lat;
  int year, month;
  std::vector<float> temperatures;  // at 10, 20, ... m
};

// Station 3 holds 40 degrees at 20 m, station 5 -9 at 10 m; station 6
// repeats station 2; the stations span the years 1995 to 1998.
const std::vector<PlantedStation> kPlanted = {
    {330.0f, -20.0f, 1995, 1, {5, 4}}, {331.0f, -21.0f, 1996, 3, {5, 4}},  {332.0f, -22.0f, 1996, 3, {5, 40}},
    {333.0f, -23.0f, 1997, 7, {5, 4}}, {334.0f, -24.0f, 1998, 7, {-9, 4}}, {331.0f, -21.0f, 1996, 3, {6, 4}},
};

// Writes the collection with an RCollection of its own, without the window, and closes it so that
// the window can then open the finished files. The six stations are written between beginChange
// and commitChange as one change.
void makePlantedCollection(const std::string& tempDir, const std::string& base) {
  HeadlessCollectionHost host(tempDir);
  RCollection c(host, host.currentStation());
  c.paths.setBasePath(base);
  c.writable = 1;
  // Variables are numbered from 1, so element 0 stays unfilled and the array has one element more
  // than the count of 2 passed on. Temperature is therefore variable 2 in the getValue and getFlag
  // calls of the tests.
  VariableDef list[3];
  setVariableLabel(list[1], "Depth [m]", 6, 0);
  setVariableLabel(list[2], "Temperature [~$d~#C]", 7, 2);
  ASSERT_EQ(c.createCollectionWithVariables(list, 2), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
  RStation st;
  int n = 0;
  ASSERT_TRUE(c.beginChange());
  for (const PlantedStation& p : kPlanted) {
    // The same RStation serves for all the stations, so its contents and header are reset before
    // the next one is filled in.
    st.clear();
    st.header = StationHeader{};
    setHeaderText(st.header.cruise, sizeof st.header.cruise, "A24");
    setHeaderText(st.header.station, sizeof st.header.station, std::to_string(++n).c_str());
    setHeaderText(st.header.type, sizeof st.header.type, "B");
    st.header.lon = p.lon;
    st.header.lat = p.lat;
    st.header.year = static_cast<int16_t>(p.year);
    st.header.month = static_cast<int16_t>(p.month);
    st.header.day = 14;
    const int samples = static_cast<int>(p.temperatures.size());
    // The values of the variables lie one after the other in a single array, and start tells where
    // each variable begins. Station 3 with two samples gets start[1] = 0, start[2] = 2 and the
    // values 10, 20, 5, 40.
    st.count[1] = st.count[2] = static_cast<int16_t>(samples);
    st.start[1] = 0;
    st.start[2] = samples;
    for (int i = 0; i < samples; ++i) {
      st.values[static_cast<size_t>(i)] = 10.0f * static_cast<float>(i + 1);
      st.values[static_cast<size_t>(samples + i)] = p.temperatures[static_cast<size_t>(i)];
    }
    // Counts the values of both variables together, 4 for a station with two samples. It has to
    // agree with the counts and starts set above.
    st.header.valueCount = 2 * samples;
    // Station number 0 adds a new station instead of replacing one: the six calls leave the six
    // stations that SetUp expects.
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  ASSERT_TRUE(c.commitChange(""));
  c.close(true);
}

// Holds the started window with the planted collection open, the queued answers for the outlier
// dialogs, and a reader for what has reached the files.
class QualityCommandTest : public MainWindowTest {
 protected:
  // The order matters: the settings are in place before startup runs, the data folder exists
  // before the collection is written into it, and the collection is complete before the window
  // opens it. A fatal failure here keeps the test body from running.
  void SetUp() override {
    MainWindowTest::SetUp();
    writeSettings(kQualityTree);
    ASSERT_EQ(runStartup(*window, {"qelmp"}, kQualityTree + "bin_lx/qelmp"), StartupResult::Running);
    fs::create_directories(root.file("data"));
    makePlantedCollection(temp, base());
    ASSERT_EQ(window->session().collection.openFile(base() + ".var"), 0);
    ASSERT_EQ(window->session().collection.selection.validCount, 6);
  }
  std::string base() const { return root.file("data/planted"); }
  // Runs the command from its item in the Utilities menu.
  void runFromMenu(int id) {
    // The menu is enabled first because the item itself is checked to be enabled below. The ASSERT
    // that follows leaves only this helper when the item is not found; the calling test goes on.
    window->enableMenu(MenuKey::Util);
    QAction* action = findAction(window->menu(MenuKey::Util), id);
    ASSERT_NE(action, nullptr) << id;
    EXPECT_TRUE(action->isEnabled()) << id;
    // trigger() delivers its signal directly, so the command and its dialogs are finished when it
    // returns. Answers must be queued before this call, and the selected command must be reset by
    // the time it is over.
    action->trigger();
    EXPECT_EQ(window->menuState().selectedId, kNoCommand) << id;
  }
  // The station as stored, read by a collection of its own.
  RStation storedStation(int n) {
    // Reads with a separate host and collection, so that the result comes from the files and not
    // from what the window holds in memory. Callers close the window's collection first. The
    // checks are EXPECTs because ASSERT cannot be used in a function that returns a value.
    HeadlessCollectionHost host(temp);
    RCollection c(host, host.currentStation());
    c.paths.setBasePath(base());
    c.writable = 0;
    EXPECT_EQ(c.openStationFiles("", 1), 0);
    RStation st;
    EXPECT_EQ(c.readStation(n, &st, 0), 0);
    return st;
  }
  // The outlier dialogs: temperature outside [-2, 30], then the result
  // with the list viewed or inspected.
  void answerOutlierRangeAndResult(bool view, bool inspect) {
    // The cast to a reference throws when another dialog than the expected one comes up, so a
    // changed order of dialogs fails the test at once.
    prompter.onDialog([](QDialog& d) {
      auto& range = dynamic_cast<outlierDlg&>(d);
      // The list's rows count from 0 and the variables from 1: row 1 is variable 2, the
      // temperature.
      range.ListBox1->setCurrentRow(1);
      range.LineEdit1->setText("-2");
      range.LineEdit2->setText("30");
      range.PushButton1->click();
      return 1;
    });
    prompter.onDialog([view, inspect](QDialog& d) {
      auto& result = dynamic_cast<outlierresultDlg&>(d);
      // Of the planted temperatures only 40 at station 3 and -9 at station 5 lie outside -2 to 30,
      // which makes two.
      EXPECT_EQ(result.TextLabel1->text().toStdString(), "2 outlier(s) found.");
      result.CBView->setChecked(view);
      result.CBInspect->setChecked(inspect);
      result.PushButton1->click();
      return 1;
    });
  }
  // The outlier dialogs, inspected without viewing the list, then the actions.
  void answerOutlierDialogs(const std::vector<int>& actions) {
    // An action is an index into the button array below: 0 unchanged, 1 questionable, 2 bad, 3
    // delete. There must be one action for each outlier found, in the order in which the command
    // visits them. The handler copies its action because it runs long after the loop has ended.
    answerOutlierRangeAndResult(false, true);
    for (int action : actions)
      prompter.onDialog([this, action](QDialog& d) {
        auto& dialog = dynamic_cast<outlieractionDlg&>(d);
        // The run state must show the outlier search while the user is being asked; the test
        // checks that it is idle again afterwards.
        EXPECT_EQ(window->session().runStatus.runState(), kRunOutliers);
        QRadioButton* buttons[4] = {dialog.RBUnchanged, dialog.RBQuestionable, dialog.RBBad, dialog.RBDelete};
        buttons[action]->click();
        dialog.PBApply->click();
        return 1;
      });
  }
};

// Flag one, delete the other: both reach the station files, survive a
// close and reopen, and are logged.
TEST_F(QualityCommandTest, FindOutliersFlagsAndDeletesInTheStationFiles) {
  // Station 3 is visited first and flagged bad, then the value of station 5 is deleted.
  answerOutlierDialogs({2, 3});
  runFromMenu(cmd::FindOutliers);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(window->session().runStatus.runState(), kRunIdle);
  // Closing comes before the reading, so that the checks below see what remains in the files
  // without the window's collection.
  window->closeAppFile(true);
  const RStation three = storedStation(3);
  // Samples count from 0, so sample 1 is the one at 20 m. Flagging leaves the value of 40 as it
  // was and changes only the flag to 8.
  EXPECT_FLOAT_EQ(three.getValue(2, 1, 0.0f), 40.0f);
  EXPECT_EQ(three.getFlag(2, 1), 8);
  const RStation five = storedStation(5);
  // The missing value -1e10 can be held exactly in a float, so plain equality is enough. The
  // deleted sample also carries flag 8.
  EXPECT_EQ(five.getValue(2, 0, 0.0f), -1.0e10f) << "deleted: missing";
  EXPECT_EQ(five.getFlag(2, 0), 8);
  int flagEdits = 0, dataEdits = 0;
  for (const std::string& line : platform::readTextLines(base() + ".log")) {
    // A match adds 1, so the sums count log lines. Exactly one of each is expected: a second line
    // would mean that an edit was logged twice.
    flagEdits += line.find("EDITFLAGS  <A24 3 B>") != std::string::npos;
    dataEdits +=
        line.find("EDITDATA   <A24 5 B>") != std::string::npos && line.find("-9\t-> -1e+10") != std::string::npos;
  }
  EXPECT_EQ(flagEdits, 1);
  EXPECT_EQ(dataEdits, 1);
}

// View Outlier List where the viewer fails only after seconds (xdg-open
// without any program for text): the program notices whenever it fails and
// shows the list in its own window, titled with the collection, not with
// the list's file of the program's own, and says nothing of the viewer;
// the viewer is reaped.
TEST_F(QualityCommandTest, TheOutlierListIsShownByTheProgramWhenTheViewerFailsLate) {
  FailingViewer viewer(root.path(), 4);
  // The list is viewed but not inspected, so no action dialogs are queued; unusedAnswers then
  // confirms that both queued dialogs were used.
  answerOutlierRangeAndResult(true, false);
  runFromMenu(cmd::FindOutliers);
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  TextFileWindow* shown = FailingViewer::shownWindow();
  ASSERT_NE(shown, nullptr) << "the program's own window shows the list";
  EXPECT_EQ(shown->windowTitle().toStdString(), "Outliers of " + window->session().collection.paths.basePath);
  EXPECT_FALSE(shown->shownText().isEmpty());
  EXPECT_EQ(prompter.captionCount("Text Browser could not be started ..."), 0);
  EXPECT_TRUE(viewer.ranAndWasReaped());
  shown->close();
}

// Accepts the tolerances the dialog proposes. Stations 2 and 6 share position and date and differ
// in a temperature, 5 against 6 at 10 m, which must not keep them from being matched. The pair
// counts as one redundant station, but both are listed.
TEST_F(QualityCommandTest, FindRedundantStationsListsTheRepeatedStation) {
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<redundanttolDlg&>(d).PushButton1->click();
    return 1;
  });
  const std::string listing = root.file("data/planted_redundant.lst");
  prompter.chooseFileResult(listing);
  prompter.answer("&No");  // do not open the viewer
  runFromMenu(cmd::FindRedundantStations);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Identifying redundant stations ...");
  EXPECT_EQ(prompter.prompts()[0].text,
            "1 redundant stations found.\nSee " + listing + " for details.\n\nView file now?");
  const std::vector<std::string> lines = platform::readTextLines(listing);
  // Three lines precede the two stations, whose numbers stand right-aligned in the first six
  // columns.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].substr(0, 6), "     2");
  EXPECT_EQ(lines[4].substr(0, 6), "     6");
}

// The dialog shows the histograms; PostScript writes the page with the
// installed preamble, which Ghostscript renders.
TEST_F(QualityCommandTest, TemporalDistributionShowsAndWritesThePage) {
  const std::string eps = root.file("data/dist.eps");
  int filledPixels = 0;
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<tempdistrDlg&>(d);
    // The years 1995 to 1998 give four bins, and stations 2, 3 and 6 make up the three for March.
    EXPECT_EQ(dialog.distribution().yearBins(), 4);
    EXPECT_EQ(dialog.distribution().monthCounts[2], 3) << "March";
    const QImage shown = dialog.picture()->grab().toImage();
    const QRgb fill = qRgb(Vcolor[7][0], Vcolor[7][1], Vcolor[7][2]);
    // Only the three colour bytes are compared; the mask drops the alpha byte.
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) filledPixels += (shown.pixel(x, y) & 0xFFFFFF) == (fill & 0xFFFFFF);
    // The file name must be queued before the click, since the button asks for it at once.
    prompter.chooseFileResult(eps);
    dialog.PBPostScript->click();
    dialog.PBOK->click();
    return 1;
  });
  runFromMenu(cmd::TemporalDistributionPlot);
  EXPECT_GT(filledPixels, 1000);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].text, "Plot Written to:\n\n" + eps);
  EXPECT_EQ(window->session().collection.paths.companionPaths[0], root.file("data/"));
  // Skips only the rendering; the checks above have already run without Ghostscript.
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const QImage page = renderPostScript(eps, 36);
  ASSERT_FALSE(page.isNull()) << readFile(eps);
  // Counts pixels whose grey value is 177 to 181, a small tolerance for rounding in the rendering.
  int grey = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) grey += std::abs(qGray(page.pixel(x, y)) - 179) <= 2;
  EXPECT_GT(grey, 500);
}

// The request has two targets and the output one line for each. The first lies on the position of
// stations 2 and 6; the second, at 0/0, is far from the planted stations and yields an estimate of
// 0 from 0 values.
TEST_F(QualityCommandTest, DataRetrievalWritesTheEstimatesBesideTheRequest) {
  const std::string rtv = root.file("data/request.rtv");
  writeFile(rtv, "331 -21 20 0.5 0.5 5 2\n0 0 0 1 1 1 2\n");
  prompter.chooseFileResult(rtv);
  runFromMenu(cmd::DataRetrieval);
  ASSERT_EQ(prompter.fileRequests().size(), 1u);
  EXPECT_EQ(prompter.fileRequests()[0].caption, "Select QEL Retrieval File ...");
  const std::vector<std::string> out = platform::readTextLines(root.file("data/request.out"));
  ASSERT_EQ(out.size(), 2u);
  // Stations 2 and 6 at 20 m: 4 degrees each, at the target.
  EXPECT_EQ(out[0], "331\t-21\t20\t2\t331\t-21\t20\t4\t+-\t100000\t2\t0");
  EXPECT_EQ(out[1], "0\t0\t0\t2\t0\t0\t0\t0\t+-\t0\t0\t0");
}

// Salinities of the public P16C bottle file above 36.15 with the WHP flag
// 2 (good), counted from the file itself.
int p16cHighSalinities(const std::string& path) {
  std::vector<std::string> columns;
  int found = 0;
  for (const std::string& line : platform::readTextLines(path)) {
    // After comments, the BOTTLE stamp and the END line are dropped, the first line left holds the
    // column names.
    if (line.empty() || line[0] == '#' || line.rfind("BOTTLE", 0) == 0 || line.rfind("END", 0) == 0) continue;
    std::vector<std::string> fields;
    std::string field;
    // The added comma closes the last field, so no separate step is needed after the loop. Blanks
    // are dropped, which lets padded numbers and names compare equal to unpadded ones.
    for (char ch : line + ",") {
      if (ch != ',') {
        if (ch != ' ') field += ch;
        continue;
      }
      fields.push_back(field);
      field.clear();
    }
    if (columns.empty()) {
      columns = fields;
      continue;
    }
    const auto salinity = std::find(columns.begin(), columns.end(), "SALNTY") - columns.begin();
    const auto flag = std::find(columns.begin(), columns.end(), "SALNTY_FLAG_W") - columns.begin();
    double value = 0;
    // The size check comes first because it guards the indexing. A line whose salinity is no
    // number, such as the units line below the names, is not counted.
    if (fields.size() == columns.size() && platform::parseDouble(fields[salinity], value) && value > 36.15 &&
        fields[flag] == "2")
      ++found;
  }
  return found;
}

// The public P16C section: the outliers are the high surface salinities;
// the first one flagged bad reaches the station file.
TEST_F(QualityCommandTest, PublicSectionOutliersAreFoundAndFlagged) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
  // The window must give up the planted collection before the public section is imported and
  // opened in its place.
  window->closeAppFile(true);
  importP16CCollection(temp, root.file("data/p16c"), path, prompter);
  ASSERT_EQ(window->session().collection.openFile(root.file("data/p16c.var")), 0);
  const int expected = p16cHighSalinities(path);
  ASSERT_GT(expected, 5);
  std::string count;
  answerOutlierInspection(prompter, 2, "30", "36.15", &outlieractionDlg::RBBad, &count);  // SALNTY
  runFromMenu(cmd::FindOutliers);
  EXPECT_EQ(count, platform::cformat("%d outlier(s) found.", expected));
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  // The list, in the run's temporary folder, names the first outlier's place
  // in the selection and its level.
  const std::vector<std::string> list = platform::readTextLines(window->session().paths.tempDir + "p16c_outlier.lst");
  // Two heading lines precede the entries, so list[2] is the first outlier.
  ASSERT_EQ(list.size(), static_cast<size_t>(expected) + 2);
  int seq = 0, validIndex = 0, level = 0;
  ASSERT_EQ(platform::csscanf(list[2].c_str(), "%d\t%d\t%d", &seq, &validIndex, &level), 3);
  StationListEntry entry;
  // The list gives a place in the selection, not a station number in the file. It is translated
  // while the window's collection is still open, because the selection belongs to it.
  ASSERT_TRUE(window->session().collection.readValidStation(validIndex, entry));
  window->closeAppFile(true);
  HeadlessCollectionHost host(temp);
  RCollection stored(host, host.currentStation());
  stored.paths.setBasePath(root.file("data/p16c"));
  ASSERT_EQ(stored.openStationFiles("", 1), 0);
  RStation st;
  ASSERT_EQ(stored.readStation(entry.station, &st, 0), 0);
  // Levels in the list count from 1 and samples from 0, hence level - 1. List row 2 in the dialog
  // was variable 3.
  EXPECT_GT(st.getValue(3, level - 1, 0.0f), 36.15f);
  EXPECT_EQ(st.getFlag(3, level - 1), 8);
}

}  // namespace
}  // namespace qel::test
