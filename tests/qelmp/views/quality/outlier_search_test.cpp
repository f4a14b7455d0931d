// The outlier scan, its list and its dialogs on a collection with planted
// outliers.
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/quality/outlier_search.h"
#include "qelmp/widgets/params/dlgparamblock.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/textfile.h"
#include "qelmp/views/quality/dialogs/outlier.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "qelmp/views/quality/outlier_list.h"
#include "tests/qelmp/views/quality/quality_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Dialogs are answered by handlers that a test queues in prompts, so a handler has to be in place
// before the call that opens its dialog. Some tests call the list writer directly to look at
// counts and rows; others go through the whole scan, with the result dialog and what follows it.
class OutlierSearchTest : public QualityTest {
 protected:
  // The full scan takes no path argument, so the tests work out here where it puts its list, from
  // the host's temporary directory and the collection's name.
  std::string listPath() const { return outlierListPath(host->temporaryDirectory(), c.paths.name); }
  // Closes the result dialog with the two choices.
  void answerResult(bool view, bool inspect) {
    // The two choices are captured by value because the handler runs after this function has
    // returned, when references to its parameters would dangle.
    prompts.onDialog([view, inspect](QDialog& d) {
      // The cast to a reference throws if another kind of dialog opens, so the handler also checks
      // which dialog it was given.
      auto& result = dynamic_cast<outlierresultDlg&>(d);
      result.CBView->setChecked(view);
      result.CBInspect->setChecked(inspect);
      result.PushButton1->click();
      return 1;
    });
  }
};

// Temperatures outside [-2, 25]: 100 (flag 4) at station 4, 30 at station 1
// level 2, -3 at station 2 level 1; the bounds 25 and -2 themselves, the
// missing values and station 5 (not selected) are not listed.
TEST_F(OutlierSearchTest, ListHoldsExactlyThePlantedOutliers) {
  const OutlierScanResult scan = writeOutlierList(c, host->runStatus(), work, 2, -2.0f, 25.0f, listPath());
  EXPECT_TRUE(scan.opened);
  EXPECT_FALSE(scan.aborted);
  EXPECT_EQ(scan.count, 3);
  // The second column is the station's place in the selection, not a count of outliers: it jumps
  // from 2 to 4 because the third selected station has none. Levels count from 1.
  EXPECT_EQ(platform::readTextLines(listPath()),
            (std::vector<std::string>{"Outlier-Scan:\t2\tTemperature\t[-2 - 25]",
                                      "iSeqNo\tiValNo\tLvl\tValue\tQFlag\tStation", "1\t1\t1\t100\t4\t<CR:4:C>",
                                      "2\t2\t2\t30\t0\t<CR:1:B>", "3\t4\t1\t-3\t0\t<CR:2:B>"}));
  EXPECT_FALSE(host->progressRunning);
}

TEST_F(OutlierSearchTest, TheQualityFilterOfTheSelectionKeepsFlaggedValuesOut) {
  // With this limit the value 100, flagged 4, drops out, while 30 and -3 with flag 0 remain.
  c.selection.criteria.qualityLimit = 1;
  EXPECT_EQ(writeOutlierList(c, host->runStatus(), work, 2, -2.0f, 25.0f, listPath()).count, 2)
      << "100 is flagged questionable";
}

TEST_F(OutlierSearchTest, EscapeStopsTheScanAndSaysSo) {
  host->onEvents = [this](int calls) {
    // Events go through before each station, so an abort at the third call comes when two stations
    // are done: station 4 with 100 and station 1 with 30.
    if (calls == 3) host->runStatus().setAbortFlag(true);
  };
  const OutlierScanResult scan = writeOutlierList(c, host->runStatus(), work, 2, -2.0f, 25.0f, listPath());
  EXPECT_TRUE(scan.aborted);
  EXPECT_EQ(scan.count, 2) << "the first two stations were scanned";
  std::string shownText;
  prompts.onDialog([&](QDialog& d) {
    auto& result = dynamic_cast<outlierresultDlg&>(d);
    shownText = result.TextLabel1->text().toStdString();
    result.PushButton1->click();
    return 1;
  });
  // The return value is 0 although two outliers were found: the number found travels in the scan
  // result, and nothing was inspected here.
  EXPECT_EQ(reportOutliers(c, host->currentStation(), host->runStatus(), work, listPath(), 2, scan, services), 0);
  EXPECT_EQ(shownText, "2 outlier(s) found.\n(The scan was aborted.)");
  // The title, the column names and two rows: an aborted scan keeps the rows it had written.
  EXPECT_EQ(platform::readTextLines(listPath()).size(), 4u);
}

// The host lets events through at every station: the bar shows the share
// of the stations scanned before each.
TEST_F(OutlierSearchTest, ProgressShowsTheStationsScannedWhenEventsGoThrough) {
  std::vector<int> twenty;
  // Stations 1 to 5 are selected four times over, since 20 entries make each station worth exactly
  // 5 percent.
  for (int k = 0; k < 20; ++k) twenty.push_back(k % 5 + 1);
  select(twenty);
  writeOutlierList(c, host->runStatus(), work, 2, -2.0f, 25.0f, listPath());
  std::vector<int> shares;
  // The shares run from 0 to 95: each is shown before its station is scanned, so 100 does not
  // appear.
  for (int k = 0; k < 20; ++k) shares.push_back(5 * k);
  EXPECT_EQ(recordingHost().progressValues, shares);
}

TEST_F(OutlierSearchTest, NothingFoundLeavesNoListAndSaysSo) {
  EXPECT_EQ(scanOutliers(c, host->currentStation(), host->runStatus(), work, 3, 30.0f, 40.0f, services), 0);
  EXPECT_FALSE(fs::exists(listPath()));
  // This has to be an ASSERT, because the next lines read the first prompt and would index an
  // empty list if none was shown.
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Identifying outliers ...");
  EXPECT_EQ(prompts.prompts()[0].text, "No outliers found ...");
}

// The result dialog tells the count; viewing shows the list; load flags
// and the current station are as before.
TEST_F(OutlierSearchTest, ResultOffersTheListAndPutsTheLoadFlagsBack) {
  writableVariables(c).loadFlags.fill(0);
  // Only variable 3 is marked as loaded while the scan is for variable 2, so the scan has to
  // change the flags and put them back for the final comparison to hold.
  writableVariables(c).loadFlags[3] = 1;
  // Plain auto makes a copy, so the later comparison is with the flags as they were and not with
  // the live ones.
  const auto flags = c.variables().loadFlags;
  std::string shownText;
  prompts.onDialog([&](QDialog& d) {
    auto& result = dynamic_cast<outlierresultDlg&>(d);
    shownText = result.TextLabel1->text().toStdString();
    EXPECT_EQ(result.windowTitle().toStdString(), "Identifying Outliers");
    // Left as it opens, the dialog shows the list and does not start the inspection.
    EXPECT_TRUE(result.CBView->isChecked());
    EXPECT_FALSE(result.CBInspect->isChecked());
    result.PushButton1->click();
    return 1;
  });
  EXPECT_EQ(scanOutliers(c, host->currentStation(), host->runStatus(), work, 2, -2.0f, 25.0f, services), 3);
  EXPECT_EQ(shownText, "3 outlier(s) found.");
  EXPECT_EQ(shownFiles, std::vector<std::string>{listPath()});
  EXPECT_EQ(c.variables().loadFlags, flags);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
}

// A derived variable is scanned with its inputs loaded, but not inspected.
TEST_F(OutlierSearchTest, DerivedVariablesAreScannedButNotInspected) {
  VariableDef& twice = writableVariables(c).vars[4];
  setVariableLabel(twice, "T+S", 8, 2);
  twice.kind = 1;  // any derived kind: the engine below computes it
  twice.depCount = 2;
  // The dependencies are variable numbers, here temperature (2) and salinity (3); the count above
  // must match the entries filled in.
  twice.deps[0] = 2;
  twice.deps[1] = 3;
  writableVariables(c).varCount = 4;
  c.setDerivedVariableEngine([this](RStation& st, float missing) {
    const int n = st.count[1];
    // The derived values go behind those already in the station. The old total has to be read
    // before it is raised below: with 9 values stored and 3 samples, they fill places 9 to 11 and
    // the total becomes 12.
    const int start = st.header.valueCount;
    st.start[4] = start;
    for (int i = 0; i < n; ++i) {
      const float t = st.getValue(2, i, missing);
      const float s = st.getValue(3, i, missing);
      // One missing input makes the sum missing, so that level has no value to test against the
      // range.
      st.values[static_cast<size_t>(start + i)] = t == missing || s == missing ? missing : t + s;
      st.flags[static_cast<size_t>(start + i)] = 0;
    }
    st.count[4] = static_cast<int16_t>(n);
    st.header.valueCount += n;
    // These checks run inside the engine, during the scan, because the load flags are put back
    // before the scan returns.
    EXPECT_EQ(c.variables().loadFlags[2], 1);
    EXPECT_EQ(c.variables().loadFlags[3], 1);
  });
  // Inspection is asked for, yet only this one answer is queued. The two sums found, 65 and 135,
  // both lie above the upper bound of 60.
  answerResult(false, true);
  // 35 + 30 and 35 + 100
  EXPECT_EQ(scanOutliers(c, host->currentStation(), host->runStatus(), work, 4, 32.0f, 60.0f, services), 2);
  EXPECT_EQ(prompts.unusedAnswers(), 0u) << "no inspection dialog for a derived variable";
}

// --- the range dialog -----------------------------------------------------------

TEST_F(OutlierSearchTest, RangeDialogShowsTheVariableRangeOrTheUnsetBounds) {
  // Only magnitudes above 10^decimals are rounded.
  writableVariables(c).vars[2].rangeMin = -0.25f;
  // With one decimal the threshold is 10: 3456.789 lies above it and is shown as 3456.8, while
  // -0.25 lies below it and keeps both its decimals.
  writableVariables(c).vars[2].rangeMax = 3456.789f;
  writableVariables(c).vars[2].decimals = 1;
  // A minimum above the maximum stands for a range that was not set; the dialog then offers the
  // widest range, -1.e10 to 1.e10.
  writableVariables(c).vars[3].rangeMin = 1.0e10f;
  writableVariables(c).vars[3].rangeMax = -1.0e10f;
  // The dialog takes its collection from this global block, so the pointer must be set before the
  // dialog is constructed.
  DlgParamBlock.ptr1 = &c;
  outlierDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Find Outliers");
  ASSERT_EQ(dialog.ListBox1->count(), 3);
  // Rows count from 0 and variables from 1, so row 1 is variable 2. The expected text is split
  // because the C after the degree sign is a hex digit and would be read as part of the escape.
  EXPECT_EQ(dialog.ListBox1->item(1)->text().toLatin1().toStdString(),
            "Temperature [\xB0"
            "C]");
  dialog.ListBox1->setCurrentRow(1);
  EXPECT_EQ(dialog.LineEdit1->text().toStdString(), "-0.25");
  EXPECT_EQ(dialog.LineEdit2->text().toStdString(), "3456.8");
  dialog.ListBox1->setCurrentRow(2);
  EXPECT_EQ(dialog.LineEdit1->text().toStdString(), "-1.e10");
  EXPECT_EQ(dialog.LineEdit2->text().toStdString(), "1.e10");
  dialog.LineEdit2->setText("not a number");
  dialog.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(DlgParamBlock.index, 3);
  // The lower bound comes from the text field, since the variable's own minimum is +1e10.
  EXPECT_FLOAT_EQ(DlgParamBlock.fval1, -1.0e10f);
  // The upper bound falls back to the stored maximum of -1e10, not to the 1.e10 that the field
  // showed before it was overwritten.
  EXPECT_FLOAT_EQ(DlgParamBlock.fval2, -1.0e10f) << "an unreadable bound keeps the variable's own";
}

TEST_F(OutlierSearchTest, OkWithoutAVariableDoesNothing) {
  prompts.onDialog([](QDialog& d) {
    dynamic_cast<outlierDlg&>(d).PushButton1->click();
    return 1;
  });
  findOutliers(c, host->currentStation(), host->runStatus(), work, services);
  // The handler returns 1, but the block's result is 0 as no row was chosen. The absent list and
  // progress messages show that no scan was started.
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_FALSE(fs::exists(listPath()));
  EXPECT_TRUE(host->progressMessages.empty());
}

TEST_F(OutlierSearchTest, ListRowsReadBackAsWritten) {
  StationHeader h;
  // The blank in the cruise name checks that a row is split at tabs only, so a station label with
  // blanks does not shift the fields.
  setHeaderText(h.cruise, sizeof h.cruise, "A B");
  setHeaderText(h.station, sizeof h.station, "7");
  setHeaderText(h.type, sizeof h.type, "C");
  OutlierRow row;
  ASSERT_TRUE(parseOutlierRow(outlierListRow(12, 5, 3, -1.5e6f, 8, h), row));
  EXPECT_EQ(row.seq, 12);
  EXPECT_EQ(row.validIndex, 5);
  EXPECT_EQ(row.level, 3);
  EXPECT_FLOAT_EQ(row.value, -1.5e6f);
  EXPECT_EQ(row.flag, 8);
  OutlierListTitle title;
  ASSERT_TRUE(parseOutlierListTitle(outlierListTitle(7, "Oxygen", 1.0f, 2.5f), title));
  EXPECT_EQ(title.variable, 7);
  EXPECT_EQ(title.name, "Oxygen");
  // An empty line, too few fields, letters in place of numbers and the list's own column heading
  // are all refused, so a reader can tell the heading from a row.
  for (const char* bad : {"", "1\t2\t3", "a\tb\tc\td\te", "iSeqNo\tiValNo\tLvl\tValue\tQFlag\tStation"})
    EXPECT_FALSE(parseOutlierRow(bad, row)) << bad;
  EXPECT_FALSE(parseOutlierListTitle("Something:\t1\tx", title));
}

}  // namespace
}  // namespace qel::test
