// The inspection of the outlier list: the action dialog's choices written
// to the station files and the log.
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/quality/outlier_inspection.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/test_paths.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/common/runstate.h"
#include "qelmp/views/quality/dialogs/outlieraction.h"
#include "qelmp/views/quality/dialogs/outlierresult.h"
#include "qelmp/views/quality/outlier_list.h"
#include "qelmp/views/quality/outlier_search.h"
#include "tests/qelmp/views/quality/quality_fixture.h"

namespace qel::test {
namespace {

// What the user does in one action dialog: the radio button to click
// (-1 none) and the button that closes it.
struct ActionAnswer {
  int action;
  QPushButton* outlieraction::*button;
};

class OutlierInspectionTest : public QualityTest {
 protected:
  OutlierInspectionTest() {
    listPath = outlierListPath(host->temporaryDirectory(), c.paths.name);
    EXPECT_EQ(writeOutlierList(c, host->runStatus(), work, 2, -2.0f, 25.0f, listPath).count, 3);
  }
  // Queues the answers; records the caption and the preselected action.
  void answer(const std::vector<ActionAnswer>& answers) {
    for (const ActionAnswer& a : answers)
      prompts.onDialog([this, a](QDialog& d) {
        auto& dialog = dynamic_cast<outlieractionDlg&>(d);
        captions.push_back(dialog.windowTitle().toStdString());
        QRadioButton* buttons[4] = {dialog.RBUnchanged, dialog.RBQuestionable, dialog.RBBad, dialog.RBDelete};
        int shown = -1;
        for (int k = 0; k < 4; ++k)
          if (buttons[k]->isChecked()) shown = k;
        preselected.push_back(shown);
        if (a.action >= 0) buttons[a.action]->click();
        (dialog.*a.button)->click();
        return dialog.result();
      });
  }
  int inspect() { return inspectOutliers(c, host->currentStation(), host->runStatus(), work, listPath, services); }
  // Value and flag of temperature at a level of a station as stored.
  std::pair<float, int> storedTemperature(int station, int level) {
    const RStation st = stored(station);
    return {st.getValue(2, level - 1, 0.0f), st.getFlag(2, level - 1)};
  }
  std::vector<std::string> editLines() const {
    std::vector<std::string> edits;
    for (const std::string& line : logLines())
      if (line.find("EDIT") != std::string::npos) edits.push_back(line.substr(line.find("EDIT")));
    return edits;
  }

  std::string listPath;
  std::vector<std::string> captions;
  std::vector<int> preselected;
};

// Rows: station 4 level 1 (100, flag 4), station 1 level 2 (30), station 2 level 1 (-3).
TEST_F(OutlierInspectionTest, ChoicesGoToTheStationFilesAndTheLog) {
  answer({{kActionBad, &outlieraction::PBApply},
          {kActionQuestionable, &outlieraction::PBKeep},
          {kActionDelete, &outlieraction::PBApply}});
  EXPECT_EQ(inspect(), 2);
  EXPECT_EQ(captions, std::vector<std::string>(3, "Edit Temperature outlier?"));
  ASSERT_EQ(reopen(c, "q"), 0);
  EXPECT_EQ(storedTemperature(4, 1), std::make_pair(100.0f, 8));
  EXPECT_EQ(storedTemperature(1, 2), std::make_pair(30.0f, 0)) << "Keep changes nothing";
  const RStation two = stored(2);
  EXPECT_EQ(two.getFlag(2, 0), 8) << "a deleted value is flagged bad";
  EXPECT_EQ(two.count[2], 2) << "the deleted value is missing";
  EXPECT_FLOAT_EQ(two.getValue(2, 1, 0.0f), -2.0f);
  EXPECT_EQ(editLines(), (std::vector<std::string>{"EDITFLAGS  <CR 4 C>\t(10)\tTemperature [\xB0"
                                                   "C]:\t4\t-> 8",
                                                   "EDITDATA   <CR 2 B>\t(10)\tTemperature [\xB0"
                                                   "C]:\t-3\t-> -1e+10"}));
}

// "Keep" leaves the preselection at the last choice applied, not at the
// button showing when Keep was pressed.
TEST_F(OutlierInspectionTest, KeepDoesNotChangeThePreselectedChoice) {
  answer({{kActionQuestionable, &outlieraction::PBApply},
          {kActionDelete, &outlieraction::PBKeep},
          {-1, &outlieraction::PBApply}});
  EXPECT_EQ(inspect(), 2);
  EXPECT_EQ(preselected, (std::vector<int>{kActionLeave, kActionQuestionable, kActionQuestionable}));
  EXPECT_EQ(storedTemperature(4, 1).second, 4);
  EXPECT_EQ(storedTemperature(1, 2).second, 0);
  EXPECT_EQ(storedTemperature(2, 1), std::make_pair(-3.0f, 4));
}

TEST_F(OutlierInspectionTest, ApplyToAllFlagsTheRestWithoutAsking) {
  answer({{kActionBad, &outlieraction::PBApplyToAll}});
  int shown = 0;
  host->onEvents = [&](int) { ++shown; };
  EXPECT_EQ(inspect(), 3);
  EXPECT_EQ(shown, 3) << "each row is still visited";
  for (auto [station, level] : {std::pair{4, 1}, std::pair{1, 2}, std::pair{2, 1}})
    EXPECT_EQ(storedTemperature(station, level).second, 8) << station;
  EXPECT_EQ(editLines().size(), 3u);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
}

TEST_F(OutlierInspectionTest, ApplyToAllLeavingUnchangedChangesNothing) {
  answer({{kActionLeave, &outlieraction::PBApplyToAll}});
  EXPECT_EQ(inspect(), 0);
  EXPECT_TRUE(editLines().empty());
  EXPECT_EQ(storedTemperature(4, 1).second, 4);
}

TEST_F(OutlierInspectionTest, CancelEndsAfterTheCurrentRowKeepingWhatWasDone) {
  answer({{kActionBad, &outlieraction::PBApply}, {kActionBad, &outlieraction::PBCancel}});
  EXPECT_EQ(inspect(), 1);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
  EXPECT_EQ(storedTemperature(4, 1).second, 8);
  EXPECT_EQ(storedTemperature(1, 2).second, 0);
  EXPECT_EQ(storedTemperature(2, 1).second, 0);
}

TEST_F(OutlierInspectionTest, EscapeStopsTheRun) {
  answer({{kActionBad, &outlieraction::PBApply}});
  host->onEvents = [this](int) { host->runStatus().setAbortFlag(true); };
  EXPECT_EQ(inspect(), 1);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
}

// Criteria and picked stations come back; the last row's station and level
// are current; the run state is 7 meanwhile and restored after.
TEST_F(OutlierInspectionTest, StateAfterTheRunIsAsBeforeWithTheLastRowCurrent) {
  c.selection.criteria.qualityLimit = 1;
  c.selection.criteria.yearMin = 1990;
  c.currentStation().picked().clear();
  const SelectionCriteria before = c.selection.criteria;
  answer({{kActionLeave, &outlieraction::PBApply},
          {kActionLeave, &outlieraction::PBApply},
          {kActionLeave, &outlieraction::PBApply}});
  EXPECT_EQ(inspect(), 0);
  EXPECT_EQ(c.selection.criteria.qualityLimit, before.qualityLimit);
  EXPECT_EQ(c.selection.criteria.yearMin, before.yearMin);
  EXPECT_EQ(c.currentStation().cursor().index, 4) << "station 2 is the fourth selected";
  EXPECT_EQ(c.currentStation().cursor().sample, 0);
  EXPECT_EQ(runStates, (std::vector<int>{kRunOutliers, 1}));
  EXPECT_EQ(preselected, (std::vector<int>{0, 0, 0}));
}

TEST_F(OutlierInspectionTest, AListThatCannotBeReadChangesNothing) {
  listPath += ".missing";
  const size_t progressShown = host->progressMessages.size();
  EXPECT_EQ(inspect(), 0);
  EXPECT_EQ(host->progressMessages.size(), progressShown) << "no progress display";
  EXPECT_TRUE(editLines().empty());
}

// A station of which nothing changed is not written back: its file stays
// byte for byte as it was.
TEST_F(OutlierInspectionTest, UnchangedStationsAreNotRewritten) {
  const std::string before = readFile(c.paths.basePath + ".dob");
  answer({{kActionLeave, &outlieraction::PBApplyToAll}});
  inspect();
  EXPECT_EQ(readFile(c.paths.basePath + ".dob"), before);
}

// Through the scan: the result dialog's inspection, and the windows that
// show the variable are marked for a replot.
TEST_F(OutlierInspectionTest, ScanWithInspectionReplotsWhenValuesChanged) {
  RecordingViews views;
  c.setViews(&views);
  prompts.onDialog([](QDialog& d) {
    auto& result = dynamic_cast<outlierresultDlg&>(d);
    result.CBView->setChecked(false);
    result.CBInspect->setChecked(true);
    result.PushButton1->click();
    return 1;
  });
  answer({{kActionBad, &outlieraction::PBApplyToAll}});
  EXPECT_EQ(scanOutliers(c, host->currentStation(), host->runStatus(), work, 2, -2.0f, 25.0f, services), 3);
  EXPECT_EQ(views.replots, 1);
  EXPECT_TRUE(shownFiles.empty());
  EXPECT_EQ(storedTemperature(1, 2).second, 8);
  c.setViews(nullptr);
}

}  // namespace
}  // namespace qel::test
