// Difference from Reference variables: choosing an exported reference set,
// binding it to a new variable, and the reference field read from it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bromlet/oa_files.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/add_derived_variable.h"
#include "qelmp/collection/dialogs/selref.h"
#include "qelmp/collection/oa_reference_field.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/bromlet/gridding/oa_test_sets.h"
#include "tests/qelmp/collection/dialogs/derived_dialogs_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {


// Runs the way from an exported reference set to a derived variable that compares with it, on
// files written below the fixture's folder. The tests that add a variable first write the sets,
// then queue answers for the file dialog, the set dialog and the variable questions, because all
// of them are used up while addDifference runs. Results are read from the collection's variable
// table and reference field slots, from the recorded prompts and from the shared DlgParamBlock.
// The last test loads a set directly, without any dialog.
class DifferenceVariables : public DerivedDialogTest {
 protected:
  DifferenceVariables() {
    // The trailing slash is needed: the tests append folder names straight to this string.
    reference = dir.path() + "/reference/";
    std::filesystem::create_directories(reference + "WOA01");
    setDerivedVariableFolders({"/opt/qel/include/", dir.path() + "/macros/", reference});
  }

  // ASSERT_TRUE leaves only this helper when it fails; the calling test runs on without the set.
  void writeSet(const std::string& base, const char* title) {
    ASSERT_TRUE(gridding_test::writeSalinityDepthSet(base, title));
  }

  void makeWoa01() {
    writeFile(reference + "WOA01/ExportID.txt", "WOA01 annual means\n");
    // The literal is split after \xB0 because a hex escape takes every hex digit that follows, and
    // the C would become part of it.
    writeSet(reference + "WOA01/temp", "Temperature [\xB0" "C] objective analysis");
    writeSet(reference + "WOA01/blank", "");
  }

  // Chooses the set of the folder in the file and set dialogs.
  void chooseSet(const std::string& folder, int row) {
    prompts.chooseFileResult(reference + folder + "/ExportID.txt");
    // The handler runs later, inside addDifference, so row is captured by value. The cast to a
    // reference throws if some other dialog opens, instead of clicking in the wrong one.
    prompts.onDialog([row](QDialog& dialog) {
      auto& choice = dynamic_cast<selrefDlg&>(dialog);
      choice.ListBox1->setCurrentRow(row);
      choice.OKButton->click();
      return choice.result();
    });
  }

  // Variables are numbered from 1, so the returned count is also the index of a variable just
  // added. When nothing was added it is the old count, 6 in a fresh fixture.
  int addDifference() {
    addDerivedVariable(c, rowOf("Difference from Reference"));
    return c.variables().varCount;
  }

  std::string reference;
};

TEST_F(DifferenceVariables, SetChoiceShowsTheExportIdAndTitledSets) {
  makeWoa01();
  // The dialog takes the chosen file from the parameter block while it is constructed, so this has
  // to come first.
  DlgParamBlock.setText2(reference + "WOA01/ExportID.txt");
  selrefDlg dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Select Reference Data from WOA01 Set");
  ASSERT_EQ(dialog.setCount(), 1) << "a layout without title is not offered";
  EXPECT_EQ(dialog.ListBox1->item(0)->text().toStdString(), "temp");
  EXPECT_EQ(dialog.XTitle->text().toStdString(), "Salinity [psu]");
  EXPECT_EQ(dialog.YTitle->text().toStdString(), "Depth [m]");
  // The degree sign is one byte in Latin-1 but two in UTF-8, so toStdString alone would not match
  // the literal.
  EXPECT_EQ(dialog.ZTitle->text().toLatin1().toStdString(), "Temperature [\xB0" "C] objective analysis");
  dialog.OKButton->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  // The result is the base path without extension, the same form that writeSet and
  // loadReferenceField take.
  EXPECT_EQ(std::string(DlgParamBlock.text), reference + "WOA01/temp");
}

TEST_F(DifferenceVariables, FolderWithoutSetsIsReported) {
  std::filesystem::create_directories(reference + "empty");
  // The folder does hold a set, but one without title, and that counts as none.
  writeSet(reference + "empty/blank", "");
  prompts.chooseFileResult(reference + "empty/ExportID.txt");
  addDifference();
  EXPECT_EQ(c.variables().varCount, 6);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Select Reference Data") << "no ExportID.txt: the plain caption";
  EXPECT_EQ(prompts.prompts()[0].text, "No Reference Data Files Found!");
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
}

TEST_F(DifferenceVariables, NewVariableComparesWithTheSet) {
  makeWoa01();
  chooseSet("WOA01", 0);
  questions.answers = {2, 3, 1};  // value, x, y
  ASSERT_EQ(addDifference(), 7);
  const VariableDef& def = c.variables().vars[7];
  EXPECT_STREQ(def.label, "Temperature [\xB0" "C] -{WOA01}");
  EXPECT_STREQ(def.source, "WOA01/temp");
  EXPECT_EQ(def.kind, static_cast<int>(DerivedKind::DifferenceFromReference));
  // The dependencies are stored as x, y, value while the questions come as value, x, y: the
  // answers 2, 3, 1 become 3, 1, 2.
  EXPECT_EQ(std::vector<int>(def.deps, def.deps + def.depCount), (std::vector<int>{3, 1, 2}));
  // param is the variable's slot in referenceFields; the second variable below gets slot 1 even
  // though it uses the same set.
  EXPECT_EQ(def.param, 0);
  EXPECT_EQ(c.variables().differenceVarCount, 1);
  ASSERT_NE(c.variables().derived.referenceFields[0], nullptr);
  EXPECT_EQ(questions.keys, (std::vector<std::string>{"Temperature [\xB0" "C]", "Salinity [psu]", "Depth [m]"}));
  EXPECT_EQ(std::string(DlgParamBlock.caption), "Setting up Difference Variable - Identify Depth [m]");
  // Each answer is kept as name=variable number, in the order asked.
  EXPECT_EQ(readFile(c.paths.basePath + ".idv"),
            "Temperature [\xB0"
            "C]=2\nSalinity [psu]=3\nDepth [m]=1\n");

  // The answers are remembered: a second variable asks nothing.
  questions.captions.clear();
  chooseSet("WOA01", 0);
  ASSERT_EQ(addDifference(), 8);
  EXPECT_TRUE(questions.captions.empty());
  EXPECT_EQ(c.variables().vars[8].param, 1);

  c.close(true);
  EXPECT_EQ(c.variables().derived.referenceFields[0], nullptr) << "closing frees the reference sets";
  EXPECT_EQ(c.variables().derived.referenceFields[1], nullptr);
}

TEST_F(DifferenceVariables, SlotsOfRemovedVariablesAreReusedWithoutCollision) {
  makeWoa01();
  // Answers for one variable are enough, since the second one finds them remembered.
  questions.answers = {2, 3, 1};
  chooseSet("WOA01", 0);
  addDifference();
  chooseSet("WOA01", 0);
  addDifference();
  ASSERT_EQ(c.variables().varCount, 8);
  // The later variable moves down from index 8 to 7 but keeps its param, so index and slot no
  // longer run in step.
  c.deleteDerivedVariable(1);  // slot 0 is freed; the other keeps slot 1
  ASSERT_EQ(c.variables().vars[7].param, 1);
  ASSERT_NE(c.variables().derived.referenceFields[1], nullptr);
  chooseSet("WOA01", 0);
  ASSERT_EQ(addDifference(), 8);
  // One difference variable is left at this point, so taking the count as the next slot would give
  // 1 and overwrite the field still in use.
  EXPECT_EQ(c.variables().vars[8].param, 0) << "the free slot, not the one still in use";
  EXPECT_NE(c.variables().derived.referenceFields[1], nullptr);
  EXPECT_EQ(c.variables().differenceVarCount, 2);
}

TEST_F(DifferenceVariables, UnusableSetsAddNothing) {
  makeWoa01();
  std::filesystem::remove(reference + "WOA01/temp.oai");  // the set no longer loads
  chooseSet("WOA01", 0);
  questions.answers = {2, 3, 1};
  addDifference();
  EXPECT_EQ(c.variables().varCount, 6);
  std::filesystem::remove(reference + "WOA01/temp.oai");
  // The set is written anew so that it loads again and the cancelled question is the only reason
  // left to fail.
  writeSet(reference + "WOA01/temp", "Temperature [\xB0" "C]");
  questions.answers = {2};  // x cancelled
  chooseSet("WOA01", 0);
  addDifference();
  EXPECT_EQ(c.variables().varCount, 6);
  EXPECT_EQ(c.variables().differenceVarCount, 0);
  prompts.chooseFileResult("");
  addDifference();
  EXPECT_EQ(c.variables().varCount, 6) << "no folder chosen";
}

TEST_F(DifferenceVariables, ReferenceFieldEstimatesTheSet) {
  makeWoa01();
  std::unique_ptr<ReferenceField> field = loadReferenceField(reference + "WOA01/temp");
  ASSERT_NE(field, nullptr);
  float x0, x1, y0, y1;
  field->extents(x0, x1, y0, y1);
  EXPECT_EQ(x0, 34.0f);
  EXPECT_EQ(x1, 36.0f);
  EXPECT_EQ(y1, 4000.0f);
  float value = 0.0f, error = 0.0f;
  // The point lies on a sample of the set within 0.001 in x and y, so its own value is returned.
  ASSERT_TRUE(field->findVeryClosePoint(34.8f, 2000.0f, 0.001f, 0.001f, value));
  EXPECT_FLOAT_EQ(value, 54.8f);
  // No sample lies this close to 34.6 and 2500. The same point can still be estimated from the
  // samples around it, as the next step shows.
  EXPECT_FALSE(field->findVeryClosePoint(34.6f, 2500.0f, 0.001f, 0.001f, value));
  ASSERT_TRUE(field->estimateValue(34.6f, 2500.0f, 1.0f, value, error));
  EXPECT_GT(value, 50.0f);
  EXPECT_LT(value, 70.0f);
  EXPECT_GE(error, 0.0f);
  // A set that cannot be found gives a null pointer, which callers have to check.
  EXPECT_EQ(loadReferenceField(reference + "WOA01/none"), nullptr);
}

}  // namespace
}  // namespace qel::test
