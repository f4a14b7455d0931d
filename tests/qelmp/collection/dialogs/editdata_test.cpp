// The station data editor on a station in memory: selection and scope, flag
// and value edits, deletion, and the record of the edit for the log.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>
#include <cstdint>
#include <filesystem>

#include "bromlet/constants.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// Drives the station data editor through its widgets and checks what it writes into a station held
// in memory. The fixture passes collection, station and variable index through DlgParamBlock, and
// the cursor's sample decides where the editor opens, so both have to be set before a dialog is
// constructed. A test then selects samples, changes a value or a flag and presses a button. The
// outcome shows in three places: DlgParamBlock.result, the station's arrays and the dialog's
// edit() record.
constexpr float kMissing = bromlet::xmiss;

class EditDataTest : public ::testing::Test {
 protected:
  // Five samples: depth 10..50, oxygen with one missing value and flags
  // good, unknown, questionable, bad, good.
  EditDataTest() : host(std::filesystem::temp_directory_path().string()), c(host, host.currentStation()) {
    // The parameter block is global, so values left by an earlier test have to be cleared first.
    resetDlgParamBlock();
    setVariableLabel(writableVariables(c).vars[1], "Depth [m]", 6, 0);
    // The last argument is the number of decimals; with 0 here the editor shows one, so 251.234
    // appears as 251.2.
    setVariableLabel(writableVariables(c).vars[2], "Oxygen [umol/kg]", 7, 0);
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 2;
    c.currentStation().cursor().sample = 2;
    const float depth[] = {10, 20, 30, 40, 50};
    const float oxygen[] = {251.234f, 250.0f, 247.5f, kMissing, 245.0f};
    const uint8_t flags[] = {kFlagGood, kFlagUnknown, kFlagQuestionable, kFlagBad, kFlagGood};
    // Both variables share the value and flag arrays one after the other: depth takes 0 to 4 and
    // oxygen 5 to 9. That is why start[2] is 5 and valueCount is 10.
    st.count[1] = st.count[2] = 5;
    st.start[1] = 0;
    st.start[2] = 5;
    for (int i = 0; i < 5; ++i) {
      st.values[i] = depth[i];
      st.values[5 + i] = oxygen[i];
      st.flags[5 + i] = flags[i];
    }
    st.header.valueCount = 10;
    DlgParamBlock.ptr1 = &c;
    DlgParamBlock.ptr2 = &st;
    DlgParamBlock.index = 2;
    DlgParamBlock.setCaption("Edit Data - Oxygen [umol/kg]");
  }
  float oxygen(int i) const { return st.values[5 + i]; }
  uint8_t flag(int i) const { return st.flags[5 + i]; }

  // Has to stay declared before c: members are built in this order, and c is constructed from the
  // host.
  HeadlessCollectionHost host;
  RCollection c;
  RStation st;
  test::ScriptedPrompter prompts;
};

TEST_F(EditDataTest, OpensOnTheCurrentSampleAndOkWithoutEditsChangesNothing) {
  editdataDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Edit Data - Oxygen [umol/kg]");
  ASSERT_EQ(dlg.ListBox1->count(), 5);
  EXPECT_EQ(dlg.ListBox1->item(0)->text().toStdString(), "10: 251.2") << "decimals of the variable plus one";
  // A missing value leaves the text after the depth empty instead of showing the marker number.
  EXPECT_EQ(dlg.ListBox1->item(3)->text().toStdString(), "40: ");
  EXPECT_TRUE(dlg.ListBox1->item(2)->isSelected());
  EXPECT_TRUE(dlg.RadioButton1->isChecked());
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "247.5");
  EXPECT_TRUE(dlg.CheckBox3->isChecked()) << "questionable";
  EXPECT_TRUE(dlg.PushButton4->isEnabled());
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(dlg.edit().kind, 0);
  EXPECT_EQ(oxygen(2), 247.5f);
}

// The field shows 251.234 rounded; left as shown it keeps the stored
// value, typed anew it is written.
TEST_F(EditDataTest, AValueShownRoundedIsKeptUnlessTyped) {
  // Sample 0 is the one whose stored value has more digits than the field shows.
  c.currentStation().cursor().sample = 0;
  {
    editdataDlg dlg;
    EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "251.2");
    dlg.PushButton1->click();
    EXPECT_EQ(DlgParamBlock.result, 0);
    EXPECT_EQ(dlg.edit().kind, 0);
    // Compared exactly, because writing back the rounded 251.2 is the very mistake this has to
    // catch.
    EXPECT_EQ(oxygen(0), 251.234f);
  }
  editdataDlg dlg;
  // The same number as shown but a different text, which is enough to count as typed: the stored
  // 251.234 becomes 251.2.
  dlg.LineEdit1->setText("251.20");
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_FLOAT_EQ(oxygen(0), 251.2f);
  EXPECT_EQ(dlg.edit().kind, 1);
  EXPECT_EQ(dlg.edit().sample, 0);
  EXPECT_FLOAT_EQ(dlg.edit().oldValue, 251.234f);
}

// The arrow keys move the selection: the sample they reach is shown and edited.
TEST_F(EditDataTest, ASelectionMovedWithTheKeyboardIsTheOneEdited) {
  editdataDlg dlg;
  dlg.show();
  const auto down = [&dlg] {
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the selection has moved when the lambda returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(dlg.ListBox1, &press);
  };
  // From sample 2, where the dialog opened, to sample 3.
  down();
  ASSERT_TRUE(dlg.ListBox1->item(3)->isSelected());
  EXPECT_TRUE(dlg.RadioButton2->isChecked()) << "not the current sample";
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "") << "sample 3 has no value";
  down();
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "245");
  dlg.LineEdit1->setText("244.5");
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_FLOAT_EQ(oxygen(4), 244.5f);
  EXPECT_EQ(oxygen(2), 247.5f) << "the sample the dialog opened on";
  EXPECT_EQ(dlg.edit().sample, 4);
}

TEST_F(EditDataTest, WholeProfileFlaggedBad) {
  editdataDlg dlg;
  // Puts the whole profile in scope, which leaves flags as the only thing to edit: the value field
  // and the delete button are both off.
  dlg.RadioButton3->click();
  EXPECT_TRUE(dlg.RadioButton3->isChecked());
  EXPECT_FALSE(dlg.LineEdit1->isEnabled());
  EXPECT_FALSE(dlg.PushButton4->isEnabled());
  dlg.CheckBox4->click();
  dlg.CheckBox4->click();
  EXPECT_TRUE(dlg.CheckBox4->isChecked()) << "clicking a checked box leaves it checked";
  dlg.CheckBox1->click();
  dlg.CheckBox4->click();
  EXPECT_FALSE(dlg.CheckBox1->isChecked()) << "one flag box at most";
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(flag(i), kFlagBad) << i;
  // Kind 2 records a flag edit, while the value edits in the other tests give kind 1. Sample -1
  // stands for an edit that is not tied to one sample.
  EXPECT_EQ(dlg.edit().kind, 2);
  EXPECT_EQ(dlg.edit().sample, -1);
  EXPECT_EQ(dlg.edit().newFlag, kFlagBad);
}

TEST_F(EditDataTest, SeveralSamplesWithoutAFlagChangeNothing) {
  editdataDlg dlg;
  dlg.ListBox1->item(0)->setSelected(true);
  dlg.ListBox1->item(1)->setSelected(true);
  // Called directly so that scope and fields are brought in line with the selection made in code.
  dlg.selSamples();
  EXPECT_TRUE(dlg.RadioButton2->isChecked());
  EXPECT_FALSE(dlg.LineEdit1->isEnabled());
  EXPECT_FALSE(dlg.PushButton4->isEnabled());
  // OK with several samples and no flag box checked has nothing to apply, so the result stays 0.
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(flag(1), kFlagUnknown);
}

TEST_F(EditDataTest, DeletingAsksAndMarksTheValueMissing) {
  {
    editdataDlg dlg;
    // Queued before the click, because the question is asked and answered inside it.
    prompts.answer("&No");
    dlg.PushButton4->click();
    EXPECT_EQ(oxygen(2), 247.5f);
    EXPECT_EQ(prompts.prompts().back().text, "Really want to delete selected value(s)?");
    EXPECT_EQ(prompts.prompts().back().caption, "Edit Data - Oxygen [umol/kg]");
  }
  editdataDlg dlg;
  prompts.answer("&Yes");
  // After a Yes the dialog accepts by itself; OK is not pressed.
  dlg.PushButton4->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(DlgParamBlock.result, 1);
  // Deleting writes the missing marker in place, so the sample keeps its position and its depth.
  EXPECT_EQ(oxygen(2), kMissing);
  EXPECT_EQ(flag(2), kFlagQuestionable) << "flags stay";
  EXPECT_EQ(dlg.edit().kind, 1);
  EXPECT_EQ(dlg.edit().newValue, kMissing);
  EXPECT_FLOAT_EQ(dlg.edit().oldValue, 247.5f);
}

TEST_F(EditDataTest, AValueTypedWhereThereWasNoneIsStored) {
  c.currentStation().cursor().sample = 3;
  editdataDlg dlg;
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "");
  // The station does hold the bad flag for this sample; only its display is held back while there
  // is no value.
  EXPECT_FALSE(dlg.CheckBox4->isChecked()) << "no value: no flag shown";
  // Text that is no number is not stored, and OK still ends the dialog, so a second one is needed
  // for the valid value.
  dlg.LineEdit1->setText("abc");
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  editdataDlg again;
  again.LineEdit1->setText("246");
  again.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_FLOAT_EQ(oxygen(3), 246.0f);
}

}  // namespace
}  // namespace qel
