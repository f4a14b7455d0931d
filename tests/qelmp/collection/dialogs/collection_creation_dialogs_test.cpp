// The dialogs of a new collection's variables: the source choice with its
// codes, and the variable list editor with its button rules, as the
// collection's creation and Add/Delete Variables use them.
#include "qelmp/collection/dialogs/collection_creation_dialogs.h"
#include "qelmp/collection/rcollection.h"
#include "tests/support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <string>
#include <vector>

#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

// Flattens the rows in display order, so one vector comparison checks the length, the order and
// the text of a list together.
std::vector<std::string> labels(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

// The caption goes into DlgParamBlock before the dialog is built, because the title is read
// straight after construction. The dialog is never shown here: setting the combo row and calling
// the slot does what a user's choice and OK would do.
TEST(VariableSourceDialog, EveryEntryGivesItsCode) {
  resetDlgParamBlock();
  DlgParamBlock.setCaption("Create /d/new");
  colvarsrcDlg d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Create /d/new");
  EXPECT_EQ(DlgParamBlock.index, -1);
  ASSERT_EQ(d.ComboBox1->count(), 11);
  EXPECT_EQ(d.ComboBox1->currentText().toStdString(), "user specifies variables manually");
  EXPECT_EQ(d.ComboBox1->itemText(10).toStdString(), "WOA94/SD2 variables");
  // Indexed by combo row, and the code is not the row: row 0 gives 5, row 3 gives 9 and row 10
  // gives 3. Inserting or moving an entry in the combo box shifts the rows, so this table has to
  // be changed with it. The last test of the file relies on row 3 as well.
  const int codes[] = {5, 1, 2, 9, 8, 11, 10, 6, 7, 4, 3};
  for (int row = 0; row < 11; ++row) {
    d.ComboBox1->setCurrentIndex(row);
    // processOK can run repeatedly on the same dialog; each pass overwrites the index left by the
    // one before.
    d.processOK();
    EXPECT_EQ(DlgParamBlock.index, codes[row]) << row;
  }
}

class VariableListTest : public CollectionTest {
 protected:
  void SetUp() override {
    // The reset comes first so that it cannot undo the pointer set below. ptr1 is how the dialog
    // finds its collection, so it must be set before a test constructs colvardefDlg.
    resetDlgParamBlock();
    create(c, "list", {"Depth [m]", "Temperature", "Salinity"});
    DlgParamBlock.ptr1 = &c;
  }
  // Built before SetUp runs, so the base class must have its host ready by the end of its own
  // constructor.
  RCollection c{*host, host->currentStation()};
};

// List rows count from 0 but variables() counts from 1, so row r is variables()[r + 1]. param
// holds the number the variable had in the collection, or 0 for a new one; the three at the start
// carry 1, 2 and 3.
TEST_F(VariableListTest, AddEditMoveAndDeleteKeepTheOriginOfEachVariable) {
  colvardefDlg d;
  EXPECT_EQ(d.windowTitle().toStdString(), "Define Variables for list");
  EXPECT_EQ(labels(d.ListBox1), (std::vector<std::string>{"Depth [m]", "Temperature", "Salinity"}));
  EXPECT_FALSE(d.PushButton1->isEnabled()) << "nothing to add yet";
  EXPECT_FALSE(d.PushButton4->isEnabled());

  d.LineEdit1->setText("Oxygen [umol/kg]");
  EXPECT_TRUE(d.PushButton1->isEnabled());
  d.processAdd();
  EXPECT_EQ(d.LineEdit1->text().toStdString(), "");
  EXPECT_EQ(d.count(), 4);
  EXPECT_EQ(d.variables()[4].param, 0) << "a new variable takes no values";
  EXPECT_EQ(d.variables()[4].width, 8);
  EXPECT_EQ(d.variables()[4].decimals, 2);

  d.ListBox1->setCurrentRow(1);
  EXPECT_FALSE(d.PushButton1->isEnabled());
  // Edit turns the Add button into Update, and the same processAdd slot then replaces the selected
  // entry instead of appending. Row 1 is therefore changed in variables()[2] and keeps its param.
  d.processEdit();
  EXPECT_EQ(d.PushButton1->text().toStdString(), "Update");
  d.LineEdit1->setText("Temperature [C]");
  d.processAdd();
  EXPECT_EQ(d.PushButton1->text().toStdString(), "Add");
  EXPECT_STREQ(d.variables()[2].label, "Temperature [C]");
  EXPECT_EQ(d.variables()[2].param, 2) << "a relabelled variable keeps its values";

  d.ListBox1->setCurrentRow(2);  // Salinity
  EXPECT_TRUE(d.PushButton2->isEnabled());
  EXPECT_TRUE(d.PushButton3->isEnabled());
  // Origins are 1, 2, 3, 0 before the move and 1, 3, 2, 0 after it. Deleting row 0 below then
  // leaves 3, 2, 0.
  d.processUp();
  EXPECT_EQ(d.ListBox1->currentRow(), 1) << "the moved variable stays selected";
  EXPECT_EQ(d.variables()[2].param, 3);
  d.ListBox1->setCurrentRow(0);
  EXPECT_FALSE(d.PushButton2->isEnabled()) << "the first cannot go up";
  d.processDelete();
  EXPECT_EQ(labels(d.ListBox1), (std::vector<std::string>{"Salinity", "Temperature [C]", "Oxygen [umol/kg]"}));
  std::vector<int> origins;
  for (int v = 1; v <= d.count(); ++v) origins.push_back(d.variables()[static_cast<size_t>(v)].param);
  EXPECT_EQ(origins, (std::vector<int>{3, 2, 0}));
  d.ListBox1->setCurrentRow(2);
  EXPECT_FALSE(d.PushButton3->isEnabled()) << "the last cannot go down";
  // The dialog works on a list of its own: Depth was deleted there, yet it is still variable 1 of
  // the collection before OK.
  EXPECT_STREQ(c.variables().vars[1].label, "Depth [m]") << "the collection keeps its list";
  d.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
}

// A pending edit belongs to the selected row. Selecting another row has to clear the text and
// bring back Add, or the next click would write the old label over the wrong variable.
TEST_F(VariableListTest, AnotherSelectionAbandonsTheEditAndFiftyIsTheLimit) {
  colvardefDlg d;
  d.ListBox1->setCurrentRow(0);
  d.processEdit();
  d.ListBox1->setCurrentRow(2);
  EXPECT_EQ(d.LineEdit1->text().toStdString(), "");
  EXPECT_EQ(d.PushButton1->text().toStdString(), "Add");
  EXPECT_FALSE(d.PushButton1->isEnabled());

  // The collection starts with three variables, so 47 additions bring the list to exactly 50.
  for (int v = 4; v <= 50; ++v) {
    d.LineEdit1->setText(QString("V%1").arg(v));
    d.processAdd();
  }
  EXPECT_EQ(d.count(), 50);
  d.LineEdit1->setText("one more");
  EXPECT_FALSE(d.PushButton1->isEnabled());
  d.ListBox1->setCurrentRow(3);
  d.processEdit();
  EXPECT_FALSE(d.PushButton1->isEnabled()) << "also while it reads Update";
  d.processCancel();
  EXPECT_EQ(DlgParamBlock.result, 0);
}

// Handlers queued with onDialog run in place of the user when the next dialog opens, and their
// return value is the answer the caller sees: 1 for OK, 0 for cancel. Each has to be queued before
// the call that opens its dialog.
TEST_F(VariableListTest, CreationWindowsGiveTheChoiceAndTheEditedList) {
  ScriptedPrompter prompts;
  CollectionCreationWindows windows;
  prompts.onDialog([](QDialog& dialog) {
    // A reference cast throws std::bad_cast if a different dialog was opened, so it also checks
    // which dialog came up.
    auto& d = dynamic_cast<colvarsrcDlg&>(dialog);
    d.ComboBox1->setCurrentIndex(3);
    d.processOK();
    return 1;
  });
  EXPECT_EQ(windows.chooseVariableSource("Create x"), kSourceWhpCtd);
  prompts.onDialog([](QDialog&) { return 0; });
  EXPECT_EQ(windows.chooseVariableSource("Create x"), -1) << "cancelled";

  prompts.onDialog([](QDialog& dialog) {
    auto& d = dynamic_cast<colvardefDlg&>(dialog);
    d.LineEdit1->setText("Oxygen");
    d.processAdd();
    d.processOK();
    return 1;
  });
  // Here the edited list does reach the collection: three variables and Oxygen make four. The
  // cancelled run after it leaves that count alone.
  ASSERT_TRUE(windows.defineVariables(c));
  EXPECT_EQ(c.variables().storedVarCount, 4);
  EXPECT_STREQ(c.variables().vars[4].label, "Oxygen");
  prompts.onDialog([](QDialog&) { return 0; });
  EXPECT_FALSE(windows.defineVariables(c));
  EXPECT_EQ(c.variables().storedVarCount, 4);
}

}  // namespace
}  // namespace qel::test
