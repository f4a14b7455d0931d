// The Derived Variables, expression and Compose Patches dialogs driven
// through their slots, and the identification questions asked with the
// variable-choice dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <string>
#include <vector>

#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/add_derived_variable.h"
#include "qelmp/collection/dialogs/composepatches.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/defexpression.h"
#include "qelmp/collection/dialogs/identifyvar.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/selectavar.h"
#include "tests/qelmp/collection/dialogs/derived_dialogs_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class DerivedDialogs : public DerivedDialogTest {
 protected:
  // Answers the expression dialog: label, format, inputs by choice row, formula.
  void answerExpression(const char* label, const char* width, std::vector<int> inputs, const char* formula) {
    // The vector of inputs is copied, but the three strings are captured as pointers. They have to
    // outlive the dialog, which string literals do.
    prompts.onDialog([=](QDialog& dialog) {
      auto& e = dynamic_cast<defexpressionDlg&>(dialog);
      e.Label->setText(label);
      e.FormatWidth->setText(width);
      // The inputs are rows counted from 0, so {1, 2} picks variables 2 and 3.
      for (int row : inputs) {
        e.Choices->setCurrentRow(row);
        e.AddButton->click();
      }
      e.Expression->setPlainText(formula);
      e.OKButton->click();
      // Returning the dialog's own result instead of a fixed 1 lets an OK that the dialog refused
      // count as not accepted.
      return e.result();
    });
  }

  void writePatch(const std::string& name, int xVar, int yVar) {
    // Three corners with the first repeated as the fourth point, which closes the outline.
    const float x[] = {0.0f, 10.0f, 10.0f, 0.0f};
    const float y[] = {0.0f, 0.0f, 10.0f, 0.0f};
    // ASSERT_EQ returns from this helper only, not from the test that called it, and needs the
    // helper to return void.
    ASSERT_EQ(writePatchFile(c, c.paths.directory + name, xVar, yVar, 4, x, y), 1);
  }
};

TEST_F(DerivedDialogs, OverviewListsChoicesAndAddsOnDoubleClick) {
  DlgParamBlock.ptr1 = &c;
  defdrvvarDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Derived Variables");
  ASSERT_EQ(dialog.Choices->count(), kDerivedVarChoiceCount);
  EXPECT_EQ(dialog.Choices->item(0)->text().toStdString(), "Brunt-Vaisala Freq.");
  EXPECT_EQ(dialog.Defined->count(), 0);
  EXPECT_FALSE(dialog.AddButton->isEnabled());
  dialog.Choices->setCurrentRow(rowOf("Station Number"));
  EXPECT_TRUE(dialog.AddButton->isEnabled());
  // The signal is emitted directly, as no mouse event takes place. It must do the same as the Add
  // button: the six variables become seven, and the new one appears in the list of defined ones.
  emit dialog.Choices->itemDoubleClicked(dialog.Choices->currentItem());
  ASSERT_EQ(c.variables().varCount, 7);
  ASSERT_EQ(dialog.Defined->count(), 1);
  EXPECT_EQ(dialog.Defined->item(0)->text().toStdString(), "Station Number []");
  EXPECT_FALSE(dialog.AddButton->isEnabled()) << "the choice selection is cleared";
  dialog.OKButton->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DerivedDialogs, OverviewDeletesWithDependants) {
  // Answers are queued before the call that uses them. Potential Temperature is given variables 1,
  // 2 and 3 and the text "0"; it becomes variable 7, which is then the answer for Vertical
  // Derivative.
  questions.answers = {1, 2, 3};
  answerText("0");
  addDerivedVariable(c, rowOf("Potential Temperature"));  // 7
  questions.answers = {7};
  addDerivedVariable(c, rowOf("Vertical Derivative"));     // 8, on 7
  addDerivedVariable(c, rowOf("Cruise Number"));           // 9
  ASSERT_EQ(c.variables().varCount, 9);
  DlgParamBlock.ptr1 = &c;
  defdrvvarDlg dialog;
  ASSERT_EQ(dialog.Defined->count(), 3);
  dialog.Defined->setCurrentRow(0);
  EXPECT_TRUE(dialog.DeleteButton->isEnabled());
  // Double-clicking a defined variable deletes it. Variable 8 is computed from 7 and has to go
  // with it, so 9 variables become 7 and Cruise Number moves from number 9 to 7.
  emit dialog.Defined->itemDoubleClicked(dialog.Defined->currentItem());
  EXPECT_EQ(c.variables().varCount, 7);
  ASSERT_EQ(dialog.Defined->count(), 1);
  EXPECT_EQ(dialog.Defined->item(0)->text().toStdString(), "Cruise Number []");
  EXPECT_FALSE(dialog.DeleteButton->isEnabled());
}

// The limit of 50 includes the six variables of the collection, so the loop adds 43 to reach 49.
// Station Number suits this because it may be defined repeatedly and asks no question.
TEST_F(DerivedDialogs, OverviewRefusesTheFiftyFirstVariable) {
  while (c.variables().varCount < 49) addDerivedVariable(c, rowOf("Station Number"));
  DlgParamBlock.ptr1 = &c;
  defdrvvarDlg dialog;
  dialog.Choices->setCurrentRow(rowOf("Latitude"));
  dialog.processAdd();
  EXPECT_EQ(c.variables().varCount, 50) << "49 accepts one more";
  // Adding clears the selection, so the row has to be chosen again before the second attempt.
  dialog.Choices->setCurrentRow(rowOf("Latitude"));
  dialog.processAdd();
  EXPECT_EQ(c.variables().varCount, 50);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Could not add derived variable ...");
  EXPECT_EQ(prompts.prompts()[0].text, "Maximum number of variables reached!");
}

TEST_F(DerivedDialogs, OverviewOkWithoutChangeReportsNone) {
  DlgParamBlock.ptr1 = &c;
  defdrvvarDlg dialog;
  // Set to 1 after the dialog is built, so that the 0 found below can only have been written by
  // processOK.
  DlgParamBlock.result = 1;
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
}

// Numbers in a formula refer to the order of the inputs, not to variable numbers: #1 is variable 2
// here and #2 is variable 3. Line breaks in the entry become blanks, since the formula is stored
// as one line.
TEST_F(DerivedDialogs, ExpressionStoresOneLineFormulaAndInputs) {
  answerExpression("Spice [units]", "10", {1, 2}, "#1\n#2\n+");
  addDerivedVariable(c, rowOf("Expression"));
  ASSERT_EQ(c.variables().varCount, 7);
  const VariableDef& def = c.variables().vars[7];
  EXPECT_STREQ(def.label, "Spice [units]");
  EXPECT_EQ(def.kind, static_cast<int>(DerivedKind::Expression));
  EXPECT_EQ(def.width, 10);
  EXPECT_EQ(def.decimals, 3);
  EXPECT_EQ(std::vector<int>(def.deps, def.deps + def.depCount), (std::vector<int>{2, 3}));
  // param 0 goes with the formula's slot, macroTexts[0].
  EXPECT_EQ(def.param, 0);
  EXPECT_EQ(c.variables().macroVarCount, 1);
  EXPECT_STREQ(c.variables().derived.macroTexts[0].data(), "#1 #2 +");
}

TEST_F(DerivedDialogs, ExpressionNeedsLabelAndFormula) {
  struct Case {
    const char* label;
    const char* formula;
    const char* message;
  } cases[] = {
      {"", "#1", "You must enter a Label!"},
      {"X []", "", "You must enter an Expression!"},
  };
  for (const Case& k : cases) {
    answerExpression(k.label, "abc", {0}, k.formula);
    addDerivedVariable(c, rowOf("Expression"));
    EXPECT_EQ(c.variables().varCount, 6) << k.message;
    EXPECT_EQ(c.variables().macroVarCount, 0) << "no formula slot taken";
    // Messages accumulate over the two cases, so the last one belongs to the case being tested.
    ASSERT_FALSE(prompts.prompts().empty());
    EXPECT_EQ(prompts.prompts().back().caption, "Information missing ...");
    EXPECT_EQ(prompts.prompts().back().text, k.message);
  }
  // This reads the shared choice table, which the fixture resets at construction; a width left
  // there by an earlier test would make the check meaningless.
  EXPECT_EQ(DerivedVarChoices[static_cast<size_t>(rowOf("Expression"))].width, 8) << "width abc keeps 8";
}

TEST_F(DerivedDialogs, ExpressionTakesAtMostNineInputs) {
  DlgParamBlock.ptr1 = &c;
  // The dialog edits this record in place, as the counts below are checked without OK. It is
  // declared first so that it outlives the dialog.
  VariableDef def;
  DlgParamBlock.ptr2 = &def;
  DlgParamBlock.index = rowOf("Expression");
  defexpressionDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Setup Expression Variable");
  EXPECT_EQ(dialog.Label->text().toStdString(), "New Var [units]");
  EXPECT_FALSE(dialog.AddButton->isEnabled());
  for (int i = 0; i < 10; ++i) {
    // The ten attempts use rows 0 to 5 and then 0 to 3. Repeats are accepted, so the limit counts
    // inputs and not different variables; the tenth attempt, row 3, is the one refused.
    dialog.Choices->setCurrentRow(i % 6);
    emit dialog.Choices->itemDoubleClicked(dialog.Choices->currentItem());
  }
  EXPECT_EQ(def.depCount, 9);
  ASSERT_EQ(dialog.Defined->count(), 9);
  EXPECT_EQ(dialog.Defined->item(1)->text().toLatin1().toStdString(), "#2 Temperature [\xB0" "C]");
  dialog.Defined->setCurrentRow(0);
  dialog.RemoveButton->click();
  EXPECT_EQ(def.depCount, 8);
  // Removing #1 renumbers the rest, so Temperature changes from #2 to #1. What a number in the
  // formula means changes with it.
  EXPECT_EQ(def.deps[0], 2) << "later inputs move up";
  EXPECT_EQ(dialog.Defined->item(0)->text().toLatin1().toStdString(), "#1 Temperature [\xB0" "C]");
}

// Walks through the cases in order: no patch file, a cancelled dialog, a successful definition and
// a second attempt. Each step relies on the files and variables left by the one before.
TEST_F(DerivedDialogs, PatchesNeedFilesAndComeOnlyOnce) {
  addDerivedVariable(c, rowOf("Patches"));
  EXPECT_EQ(c.variables().varCount, 6);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Compose Patches");
  EXPECT_EQ(prompts.prompts()[0].text, "No " + c.paths.directory + "*.ptc File(s) Found!");

  writePatch("deep", 2, 3);
  // The upper-case extension must still be found. The file is empty, so it is offered in the list
  // but cannot be read as a patch.
  writeFile(c.paths.directory + "broken.PTC", "");
  cancelDialog();
  addDerivedVariable(c, rowOf("Patches"));
  EXPECT_EQ(c.variables().varCount, 6) << "a cancelled dialog adds nothing";

  prompts.onDialog([](QDialog& dialog) {
    auto& p = dynamic_cast<composepatchesDlg&>(dialog);
    EXPECT_EQ(p.Choices->count(), 2) << "names compared without case";
    // Sorted by name, broken.PTC is row 0 and deep.ptc is row 1.
    p.Choices->setCurrentRow(0);  // broken.PTC: not read, not added
    p.AddButton->click();
    EXPECT_EQ(p.Defined->count(), 0);
    p.Choices->setCurrentRow(1);
    p.AddButton->click();
    emit p.Choices->itemDoubleClicked(p.Choices->currentItem());
    EXPECT_EQ(p.Defined->count(), 2) << "the same file twice gives two patches";
    p.Defined->setCurrentRow(0);
    p.DeleteButton->click();
    EXPECT_EQ(p.Defined->count(), 1);
    p.OKButton->click();
    return p.result();
  });
  addDerivedVariable(c, rowOf("Patches"));
  ASSERT_EQ(c.variables().varCount, 7);
  const VariableDef& def = c.variables().vars[7];
  EXPECT_STREQ(def.label, "Patches");
  EXPECT_EQ(def.kind, static_cast<int>(DerivedKind::Patches));
  EXPECT_EQ(def.param, 1);
  // The variables a patch is drawn on do not count as inputs of the new variable; they are kept
  // with the patch, as yVar shows below.
  EXPECT_EQ(def.depCount, 0);
  EXPECT_STREQ(c.patches.entries[0].fileName, "deep.ptc");
  EXPECT_EQ(c.patches.entries[0].valid, 1);
  EXPECT_EQ(c.patches.entries[0].yVar, 3);

  // No handler is queued this time, because the message has to come instead of the dialog.
  addDerivedVariable(c, rowOf("Patches"));
  EXPECT_EQ(c.variables().varCount, 7);
  EXPECT_EQ(prompts.prompts().back().caption, "Patches already defined!");
  EXPECT_EQ(prompts.prompts().back().text, "Delete and try again..");
}

// Pressing OK without adding a patch must not leave an empty Patches variable behind.
TEST_F(DerivedDialogs, PatchesWithoutChangeAreDropped) {
  writePatch("deep", 2, 3);
  prompts.onDialog([](QDialog& dialog) {
    auto& p = dynamic_cast<composepatchesDlg&>(dialog);
    p.OKButton->click();
    return p.result();
  });
  addDerivedVariable(c, rowOf("Patches"));
  EXPECT_EQ(c.variables().varCount, 6);
}

TEST_F(DerivedDialogs, IdentificationAskedWithTheVariableChoice) {
  IdentifyVariableQuestions dialogs;
  // Replaces the fixture's queue, so that the questions open real dialogs which the handlers on
  // prompts then answer.
  setVariableQuestions(&dialogs);
  prompts.onDialog([](QDialog& dialog) {
    auto& choice = dynamic_cast<identifyvarDlg&>(dialog);
    EXPECT_EQ(choice.windowTitle().toStdString(), "Oxygen Saturation - Identify Salinity [psu]");
    EXPECT_EQ(choice.ListBox1->currentRow(), 2) << "preselected by the key";
    choice.PushButton1->click();
    return 1;
  });
  int variable = 0;
  // Row 2 is variable 3. The answer is returned and also written to the .idv file as key=number,
  // where the next question finds it.
  EXPECT_EQ(identifyVariable(c, 6, "Oxygen Saturation", "Salinity [psu]", "Salinity [psu]", variable), 1);
  EXPECT_EQ(variable, 3);
  EXPECT_EQ(readFile(c.paths.basePath + ".idv"), "Salinity [psu]=3\n");

  // Asking again: the stored answer preselected, only a change counts.
  prompts.onDialog([](QDialog& dialog) {
    auto& choice = dynamic_cast<identifyvarDlg&>(dialog);
    EXPECT_EQ(choice.windowTitle().toStdString(), "Resetting Variable IDs ... - Identify Salinity [psu]");
    EXPECT_EQ(choice.ListBox1->currentRow(), 2);
    // Row 4 is variable 5, which differs from the stored 3, so one identification counts as
    // changed and its line in the file is replaced.
    choice.ListBox1->setCurrentRow(4);
    choice.PushButton1->click();
    return 1;
  });
  EXPECT_EQ(resetVariableIds(c), 1);
  EXPECT_EQ(readFile(c.paths.basePath + ".idv"), "Salinity [psu]=5\n");
  cancelDialog();
  // A cancelled question counts as no change.
  EXPECT_EQ(resetVariableIds(c), 0);
  // dialogs is local and ends with this test, so the global pointer must not keep pointing to it.
  setVariableQuestions(&questions);
}

}  // namespace
}  // namespace qel::test
