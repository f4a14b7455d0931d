// The reference level dialog: a variable of the collection and a value,
// proposed from the variable's display range.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "qelmp/collection/dialogs/gvrefleveldlg.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// Exercises the dialog that picks a variable and a reference value for it. The collection goes in
// through DlgParamBlock.ptr1 before the dialog is constructed. The answer comes back in the same
// block: result tells whether it is usable, index names the variable and fval1 holds the value.
// The proposed value is the upper end of the chosen variable's range.
class ReferenceLevelTest : public ::testing::Test {
 protected:
  ReferenceLevelTest() : host(std::filesystem::temp_directory_path().string()), c(host, host.currentStation()) {
    resetDlgParamBlock();
    writableVariables(c).varCount = 3;
    const char* labels[] = {"Pressure [dbar]", "Temperature [~^o~#C]", "Salinity [psu]"};
    // Variables are numbered from 1 and labels from 0.
    for (int v = 1; v <= 3; ++v) setVariableLabel(writableVariables(c).vars[v], labels[v - 1], 7, 2);
    writableVariables(c).vars[1].rangeMax = 5000.0f;
    writableVariables(c).vars[2].rangeMax = -1.0e10f;  // no range set
    writableVariables(c).vars[3].rangeMax = 35.5f;
    DlgParamBlock.ptr1 = &c;
  }
  HeadlessCollectionHost host;
  RCollection c;
};

TEST_F(ReferenceLevelTest, OkAtOnceTakesTheFirstVariablesUpperEnd) {
  gvreflevelDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Define Reference Level");
  ASSERT_EQ(dlg.ComboBox1->count(), 3);
  // The box lists labels without their markup, and its item 1 is variable 2, since items count
  // from 0.
  EXPECT_EQ(dlg.ComboBox1->itemText(1).toLatin1().toStdString(), c.variables().vars[2].plainLabel);
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "5000");
  dlg.PushButton2->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(DlgParamBlock.index, 1);
  EXPECT_FLOAT_EQ(DlgParamBlock.fval1, 5000.0f);
}

TEST_F(ReferenceLevelTest, ChoosingAVariableProposesItsRange) {
  gvreflevelDlg dlg;
  dlg.ComboBox1->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so the
  // test emits it to have the value proposed.
  emit dlg.ComboBox1->activated(1);
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "-1e+10") << "an unset range shows as it is";
  emit dlg.ComboBox1->activated(2);
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "35.5");
  dlg.LineEdit1->setText("20.25");
  dlg.PushButton2->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  // Item 2 of the box comes back as variable 3.
  EXPECT_EQ(DlgParamBlock.index, 3);
  EXPECT_FLOAT_EQ(DlgParamBlock.fval1, 20.25f);
}

TEST_F(ReferenceLevelTest, LettersOrCancelEndWithoutAResult) {
  {
    gvreflevelDlg dlg;
    dlg.LineEdit1->setText("deep");
    dlg.PushButton2->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted) << "the dialog closes all the same";
    // Accepted alone does not mean there is a level; callers have to look at result.
    EXPECT_EQ(DlgParamBlock.result, 0);
  }
  gvreflevelDlg dlg;
  dlg.PushButton3->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(DlgParamBlock.result, 0);
}

}  // namespace
}  // namespace qel
