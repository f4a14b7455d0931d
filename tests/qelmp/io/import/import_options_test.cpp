// The import options dialog and the association of source variables.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/io/import/import_state.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Gives each test an empty collection of five variables and a run with six source variables whose
// names or units differ from the collection's. Variables count from 1 but list rows from 0, so row
// 2 of the source list is source variable 3, NITRAT.
class ImportOptionsTest : public ImportTest {
 protected:
  void SetUp() override {
    create({"Depth [m]", "Temperature [C]", "Salinity [psu]", "Oxygen [umol/kg]", "Nitrate [umol/kg]"});
    // The count is raised before it is used as an index, so the first label lands in slot 1,
    // matching the numbering from 1.
    for (const char* label : {"CTDPRS [DBAR]", "CTDSAL [PSS-78]", "NITRAT [UMOL/KG]", "OXYGEN [ML/L]",
                              "REVTMP [ITS-90]", "CTDOXY [UMOL/KG]"})
      setVariableLabel(run->state.sourceVariables[++run->state.sourceVariableCount], label, 8, 2);
  }
  // Returns the full row texts, including the two-character prefix that marks an associated
  // variable with a star.
  static std::vector<std::string> items(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
  }
};

TEST_F(ImportOptionsTest, KnownNamesAreAssociatedInAdvance) {
  EXPECT_EQ(run->assocWhpVariables(), 0);  // no label equals a collection label
  // One array serves both directions. assocTarget is read at a source's number and gives its
  // collection variable; assocSource is read at a collection variable's number and gives its
  // source. Source 5 filling variable 2 thus shows as target 2 in src[5] and source 5 in src[2].
  auto& src = run->state.sourceVariables;
  EXPECT_EQ(assocTarget(src[1]), 1);  // CTDPRS
  EXPECT_EQ(assocSource(src[1]), 1);
  EXPECT_EQ(assocTarget(src[2]), 3);  // CTDSAL: salinity of the CTD only
  EXPECT_EQ(run->state.ctdSalinitySource(), 2);
  // Salinity has no ordinary source: CTDSAL points to variable 3, but nothing points back, and the
  // run reports it through ctdSalinitySource instead.
  EXPECT_EQ(assocSource(src[3]), 0);
  EXPECT_EQ(assocTarget(src[5]), 2);  // REVTMP fills the temperature left without a source
  EXPECT_EQ(assocSource(src[2]), 5);
  EXPECT_EQ(run->state.ctdOxygenSource(), 6);
  // Renaming variable 5 makes it equal to source 3 except for case, so exactly one label match is
  // counted.
  setVariableLabel(writableVariables(*collection).vars[5], "NITRAT [umol/kg]", 8, 2);
  EXPECT_EQ(run->assocWhpVariables(), 1);  // labels compared without case
  EXPECT_EQ(assocSource(src[5]), 3);
}

TEST_F(ImportOptionsTest, MarksFollowAssociateAndUndo) {
  ImportOptionsDialog d(*run, cmd::ImportWhpBottleFile);
  // The test has associated nothing itself, so this star comes from opening the dialog. OXYGEN
  // stays unmarked.
  EXPECT_EQ(items(d.sourceList())[0], "* CTDPRS [DBAR]");
  EXPECT_EQ(items(d.sourceList())[3], "  OXYGEN [ML/L]");
  EXPECT_EQ(items(d.targetList())[4], "  Nitrate [umol/kg]");
  d.sourceList()->setCurrentRow(2);  // NITRAT
  d.targetList()->setCurrentRow(4);
  EXPECT_TRUE(d.associateButton()->isEnabled());
  d.processAssociate();
  EXPECT_EQ(items(d.sourceList())[2], "* NITRAT [UMOL/KG]");
  EXPECT_EQ(items(d.targetList())[4], "* Nitrate [umol/kg]");
  // Rows 2 and 4 are source 3 and variable 5, so the source number is found in slot 5.
  EXPECT_EQ(assocSource(run->state.sourceVariables[5]), 3);
  EXPECT_TRUE(d.undoButton()->isEnabled());
  d.processUndo();
  EXPECT_EQ(items(d.sourceList())[2], "  NITRAT [UMOL/KG]");
  EXPECT_EQ(items(d.targetList())[4], "  Nitrate [umol/kg]");
}

TEST_F(ImportOptionsTest, ConvertStoresTheFactorOfTheChosenConversion) {
  ImportOptionsDialog d(*run, cmd::ImportWhpBottleFile);
  d.sourceList()->setCurrentRow(3);  // OXYGEN [ML/L]
  d.targetList()->setCurrentRow(3);  // Oxygen [umol/kg]
  // The conversion chooser opens inside processConvert, so its answer has to be queued before that
  // call.
  prompts.onDialog([](QDialog& chooser) {
    chooser.findChild<QListWidget*>()->setCurrentRow(4);
    return 1;
  });
  d.processConvert();
  EXPECT_FLOAT_EQ(assocFactor(run->state.sourceVariables[4]), 43.53f);
  EXPECT_FLOAT_EQ(assocOffset(run->state.sourceVariables[4]), 0.0f);
  // Converting also associates the pair; no separate processAssociate is needed.
  EXPECT_EQ(assocSource(run->state.sourceVariables[4]), 4);

  // The general linear conversion with an offset that is no number associates nothing.
  d.processUndo();
  // Both rows are chosen again after the undo, so that the second conversion works on the same
  // pair.
  d.sourceList()->setCurrentRow(3);
  d.targetList()->setCurrentRow(3);
  prompts.onDialog([](QDialog& chooser) {
    chooser.findChild<QListWidget*>()->setCurrentRow(8);
    return 1;
  });
  // This conversion opens a second dialog after the chooser, and the two answers are used in that
  // order. Both are accepted with 1, so it is the text "x" and not a cancel that prevents the
  // association.
  prompts.onDialog([](QDialog& linear) {
    linear.findChild<QLineEdit*>("LineEdit1")->setText("2");
    linear.findChild<QLineEdit*>("LineEdit2")->setText("x");
    return 1;
  });
  d.processConvert();
  EXPECT_EQ(assocSource(run->state.sourceVariables[4]), 0);
}

TEST_F(ImportOptionsTest, MergeIntoAnEmptyCollectionIsRefused) {
  ImportOptionsDialog d(*run, cmd::ImportWhpBottleFile);
  // The fixture creates variables but stores no stations, which is what makes a merge impossible
  // here.
  d.modeBox()->setCurrentIndex(1);
  d.checkBox()->setChecked(false);
  prompts.answer("OK");
  d.processOK();
  // The dialog is not accepted, yet the run's state has already taken the merge mode.
  // checkExisting ends as 1 although its box was cleared.
  EXPECT_EQ(d.result(), 0);
  EXPECT_EQ(prompts.prompts().back().caption, "Collection is empty ...");
  EXPECT_EQ(run->state.mode, kImportMerge);
  EXPECT_EQ(run->state.checkExisting, 1);
}

TEST_F(ImportOptionsTest, SourceCruiseLabelGoesToTheSelectedCruise) {
  RStation st;
  fillStationOn(st, "TARGET", "1", 1.0f, 1.0f, 1, {{0}, {1}});
  // One stored station gives the collection a cruise; the inventory is then brought up to date
  // before cruises[0] is used.
  ASSERT_EQ(collection->writeStation(0, &st, 1), 0);
  collection->checkInventory(1);
  setHeaderText(collection->cruises[0].spareLabel, 21, "OLD");
  ImportOptionsDialog d(*run, cmd::ImportWhpBottleFile);
  EXPECT_STREQ(collection->cruises[0].spareLabel, "");  // emptied when the dialog opens
  EXPECT_EQ(items(d.cruiseList()), std::vector<std::string>{"TARGET"});
  d.sourceCruiseEdit()->setText("SOURCE_CRUISE_LABEL_TOO_LONG");
  // The label takes effect as the text is set, without OK. The field of 21 characters holds 20 and
  // the terminator, so "TOO_LONG" is cut off.
  EXPECT_STREQ(collection->cruises[0].spareLabel, "SOURCE_CRUISE_LABEL_");
  // An incoming station of the source cruise is stored under the target cruise.
  RStation incoming;
  // The incoming cruise carries the cut label, since that is what the mapping has to compare with.
  fillStationOn(incoming, "SOURCE_CRUISE_LABEL_", "2", 1.0f, 1.0f, 1, {{0}, {1}});
  run->mapImportedCruiseLabel(incoming);
  EXPECT_STREQ(incoming.header.cruise, "TARGET");
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// Runs the identification through its real dialog. SetUp comes after the base constructor, so
// these questions replace the scripted answers installed there.
class IdentifyVariableTest : public ImportTest {
 protected:
  void SetUp() override {
    create({"Depth [m]", "Temperature [C]", "Salinity [psu]", "Oxygen [umol/kg]"});
    setVariableQuestions(&dialogs);
  }
  IdentifyVariableQuestions dialogs;
};

TEST_F(IdentifyVariableTest, DialogPreselectsByLabelAndTheAnswerIsRemembered) {
  int preselected = -1;
  std::string caption;
  prompts.onDialog([&](QDialog& d) {
    auto* dialog = dynamic_cast<identifyvarDlg*>(&d);
    // Any other dialog is cancelled, which leaves preselected at -1 and fails the checks below.
    if (!dialog) return 0;
    preselected = dialog->ListBox1->currentRow();
    caption = d.windowTitle().toStdString();
    dialog->processOK();
    return 1;
  });
  int variable = 0;
  EXPECT_EQ(identifyVariable(*collection, 1, "Importing WOCE data...", "Salinity [psu]", "Salinity [psu]", variable),
            1);
  // Salinity is the third variable: row 2 in the list, but number 3 as the answer.
  EXPECT_EQ(preselected, 2);
  EXPECT_EQ(variable, 3);
  EXPECT_EQ(caption, "Importing WOCE data... - Identify Salinity [psu]");
  // The second question is answered from the collection's identification file.
  variable = 0;
  // No dialog answer is queued for this call, so it can succeed only if the first one was
  // remembered. The other caption makes no difference.
  EXPECT_EQ(identifyVariable(*collection, 1, "x", "Salinity [psu]", "Salinity [psu]", variable), 1);
  EXPECT_EQ(variable, 3);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
}

TEST_F(IdentifyVariableTest, CancelledDialogIdentifiesNothing) {
  // None of the four variables is a nitrate, and the cancel must leave variable at its old value.
  prompts.onDialog([](QDialog&) { return 0; });
  int variable = 0;
  EXPECT_EQ(identifyVariable(*collection, 1, " ", "Nitrate", "Nitrate [umol/kg]", variable), 0);
  EXPECT_EQ(variable, 0);
}

TEST_F(ImportOptionsTest, HelpShowsTheTopicOfTheDialog) {
  std::string shown;
  // The run's hook catches the topic, so the test can check it without showing any help.
  run->showHelpTopic = [&shown](const std::string& topic) { shown = topic; };
  ImportOptionsDialog d(*run, cmd::ImportWhpBottleFile);
  d.processHelp();
  EXPECT_EQ(shown, "IDH_IMPDAT_DIALOG");
}

}  // namespace
}  // namespace qel::test
