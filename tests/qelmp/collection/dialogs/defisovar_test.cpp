// The iso-surface variables dialog on a collection's table: adding with the
// bottom and top words, the limit of fifteen, editing, deleting and the two
// synchronisations.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/cnumeric.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/dialogs/defisovardlg.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// Views that only name iso-surface variables ("<var> on <surface>=<value>").
class LabelViews : public CollectionViews {
 public:
  int askSaveSection(RCollection&, int) override { return 0; }
  int askSaveConfiguration(RCollection&) override { return 0; }
  void saveConfigurationList(RCollection&) override {}
  void loadConfigurationList(RCollection&, const std::string&) override {}
  void setDefaultViewAndLayout(RCollection&) override {}
  void resetWindows(RCollection&) override {}
  void resetViewUndo(RCollection&) override {}
  void replotWindows(RCollection&) override {}
  MapDomain mapDomain() const override { return {}; }
  int sectionSampleCount() const override { return 0; }
  // Writes only plainLabel, the text the dialog lists. vars is indexed by variable number, so 2 on
  // 1 at 100.5 becomes "Temperature [C] on Depth [m]=100.5".
  void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) override {
    // Bottom and Top are marker values stored unchanged in isoValue, so an exact comparison of
    // floats recognises them. Other values are printed with %g, which drops trailing zeros.
    const std::string value = iso.isoValue == kIsoBottom ? "Bottom"
                              : iso.isoValue == kIsoTop  ? "Top"
                                                         : platform::cformat("%g", iso.isoValue);
    const std::string label =
        std::string(vars[iso.variable].plainLabel) + " on " + vars[iso.surfaceVariable].plainLabel + "=" + value;
    // snprintf cuts a long label to the size of the array and still ends it with a null character.
    std::snprintf(iso.plainLabel, sizeof iso.plainLabel, "%s", label.c_str());
  }
};

class IsoSurfaceDialogTest : public ::testing::Test {
 protected:
  // c takes a reference to host, so host must be declared before it among the members below. The
  // same order destroys c before the views and the host it was given.
  IsoSurfaceDialogTest() : host(std::filesystem::temp_directory_path().string()), c(host, host.currentStation()) {
    resetDlgParamBlock();
    c.setViews(&views);
    const char* labels[] = {"Depth [m]", "Temperature [C]", "Salinity [psu]"};
    // Variable records are numbered from 1, while the label array starts at 0.
    for (int v = 1; v <= 3; ++v) setVariableLabel(writableVariables(c).vars[v], labels[v - 1], 7, 2);
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 3;
    // With the count at 4, entries 0 to 3 are taken and the first definition a test adds lands in
    // isoVars[4]. List row r of the dialog is therefore record 4 + r throughout these tests.
    writableVariables(c).isoVarCount = 4;  // the fixed four only
    DlgParamBlock.ptr1 = &c;
  }
  // Adds "variable on surface = text" through the New group.
  static void add(defisovarDlg& dlg, int variable, int surface, const char* text) {
    // Combo rows count from 0 and variables from 1, hence the subtraction: variable 2 on surface 1
    // selects rows 1 and 0.
    dlg.ComboBox1->setCurrentIndex(variable - 1);
    dlg.ComboBox2->setCurrentIndex(surface - 1);
    dlg.LineEdit1->setText(text);
    // Clicking, rather than calling a slot, respects the button's state, since click() does
    // nothing on a disabled button. The definition goes into the collection at once, without
    // waiting for OK.
    dlg.PushButton8->click();
  }
  std::string line(const defisovarDlg& dlg, int row) const {
    return dlg.ListBox1->item(row)->text().toLatin1().toStdString();
  }

  LabelViews views;
  HeadlessCollectionHost host;
  RCollection c;
  // Collects the messages the dialog raises, so that a refusal can be checked by its caption and
  // text.
  test::ScriptedPrompter prompts;
};

// The words are matched without regard to case, as "top" shows, and become marker values only when
// the surface is variable 1. Elsewhere they are read as a number and give 0. Four additions take
// the count from 4 to 8 and fill records 4 to 7.
TEST_F(IsoSurfaceDialogTest, BottomAndTopAreWordsOfTheFirstVariableOnly) {
  defisovarDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Iso-Surface Variables");
  add(dlg, 2, 1, "Bottom");
  add(dlg, 3, 1, "top");
  add(dlg, 2, 3, "bottom");
  add(dlg, 3, 1, "100.5");
  ASSERT_EQ(c.variables().isoVarCount, 8);
  EXPECT_EQ(c.variables().isoVars[4].isoValue, kIsoBottom);
  EXPECT_EQ(c.variables().isoVars[5].isoValue, kIsoTop);
  EXPECT_EQ(c.variables().isoVars[6].isoValue, 0.0f) << "surface variable 3: the word reads as 0";
  EXPECT_EQ(c.variables().isoVars[7].isoValue, 100.5f);
  // kind repeats the record's own index. Deleting has to keep that true, which the deletion test
  // checks.
  EXPECT_EQ(c.variables().isoVars[7].kind, 7);
  EXPECT_EQ(c.variables().isoVars[7].dirty, 1);
  EXPECT_EQ(c.variables().isoVars[7].rangeMin, -1.0e10f);
  ASSERT_EQ(dlg.ListBox1->count(), 4);
  EXPECT_EQ(line(dlg, 0), "Temperature [C] on Depth [m]=Bottom");
  // Choosing a surface variable in use proposes its value.
  dlg.ComboBox2->setCurrentIndex(0);
  // Qt sends activated only when a user picks an entry, not from setCurrentIndex, so the signal is
  // emitted by hand. Three definitions use surface variable 1, with the values Bottom, Top and
  // 100.5; the first of them is proposed.
  emit dlg.ComboBox2->activated(0);
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "Bottom");
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
}

// Fifteen additions on top of the fixed four give 19 records. The next one changes nothing and
// raises exactly one message, while none was raised up to the fifteenth.
TEST_F(IsoSurfaceDialogTest, TheSixteenthIsRefusedButUpdatesStillWork) {
  defisovarDlg dlg;
  for (int i = 0; i < 15; ++i) add(dlg, 2, 1, platform::cformat("%d", 10 * i).c_str());
  EXPECT_EQ(c.variables().isoVarCount, 19);
  EXPECT_TRUE(prompts.prompts().empty());
  add(dlg, 3, 1, "5");
  EXPECT_EQ(c.variables().isoVarCount, 19);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Could not add iso-surface variable ...");
  EXPECT_EQ(prompts.prompts()[0].text, "Invalid definition or too many iso-variables.");

  // Row 2 was added with the value 10 * 2 = 20 and is record 4 + 2 = 6, the one checked after the
  // update.
  dlg.ListBox1->item(2)->setSelected(true);
  EXPECT_TRUE(dlg.PushButton5->isEnabled());
  dlg.PushButton5->click();
  EXPECT_EQ(dlg.PushButton8->text().toStdString(), "Update");
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "20.0000") << "%12.4f, trimmed";
  // The helper presses the same button, which now reads Update: record 6 is overwritten and the
  // count stays at 19. The limit must not block this, because no record is added.
  add(dlg, 3, 1, "25");
  EXPECT_EQ(c.variables().isoVarCount, 19);
  EXPECT_EQ(c.variables().isoVars[6].variable, 3);
  EXPECT_EQ(c.variables().isoVars[6].isoValue, 25.0f);
  EXPECT_EQ(dlg.PushButton8->text().toStdString(), "Add");
}

TEST_F(IsoSurfaceDialogTest, DeletingLinesKeepsTheOthersInOrder) {
  defisovarDlg dlg;
  for (int i = 0; i < 5; ++i) add(dlg, 2, 1, platform::cformat("%d", i).c_str());
  // Selecting through the items keeps both lines selected together, which the delete of several
  // lines and the disabled Edit button depend on.
  dlg.ListBox1->item(1)->setSelected(true);
  dlg.ListBox1->item(3)->setSelected(true);
  EXPECT_TRUE(dlg.PushButton4->isEnabled());
  EXPECT_FALSE(dlg.PushButton5->isEnabled()) << "two lines: no edit";
  dlg.PushButton4->click();
  // 4 fixed and 5 added, less the 2 deleted, leave 7. Rows 1 and 3 held the values 1 and 3, so 0,
  // 2 and 4 remain.
  ASSERT_EQ(c.variables().isoVarCount, 7);
  const float left[] = {0, 2, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.variables().isoVars[4 + i].isoValue, left[i]);
    // Records that move up are renumbered: the value 4 was in record 8 and is now in record 6,
    // with kind 6.
    EXPECT_EQ(c.variables().isoVars[4 + i].kind, 4 + i);
  }
  EXPECT_EQ(dlg.ListBox1->count(), 3);
}

// The selected line is the model for the others. V-Sync copies its variable and leaves the
// surfaces alone; S-Sync copies the surface variable together with the value, since a value means
// nothing on another surface.
TEST_F(IsoSurfaceDialogTest, SynchronisingGivesEveryDefinitionTheChosenOnes) {
  defisovarDlg dlg;
  add(dlg, 2, 1, "100");
  add(dlg, 3, 2, "5");
  add(dlg, 3, 1, "Bottom");
  // Adding marks a record dirty, so the flags are cleared first; those set afterwards come from
  // the synchronisation. Record 4 already has variable 2 and stays at 0, while record 5 changes
  // from 3 to 2 and is marked.
  for (ISOSURVAR& iso : writableVariables(c).isoVars) iso.dirty = 0;
  dlg.ListBox1->item(0)->setSelected(true);
  dlg.PushButton6->click();  // V-Sync: temperature everywhere
  for (int i = 4; i < 7; ++i) EXPECT_EQ(c.variables().isoVars[i].variable, 2) << i;
  EXPECT_EQ(c.variables().isoVars[4].dirty, 0) << "unchanged records stay computed";
  EXPECT_EQ(c.variables().isoVars[5].dirty, 1);
  dlg.ListBox1->item(2)->setSelected(true);
  dlg.PushButton7->click();  // S-Sync: on depth at the bottom
  for (int i = 4; i < 7; ++i) {
    EXPECT_EQ(c.variables().isoVars[i].surfaceVariable, 1) << i;
    EXPECT_EQ(c.variables().isoVars[i].isoValue, kIsoBottom) << i;
  }
  // This line began as salinity on temperature at 5. Both halves of the text have changed, so each
  // synchronisation also has to rebuild the labels.
  EXPECT_EQ(line(dlg, 1), "Temperature [C] on Depth [m]=Bottom");
}

// Additions are written to the collection immediately and Cancel does not take them back, so the
// count stays at 4 + 1 = 5 and a second dialog opens on that definition. The result of that dialog
// covers only its own changes, hence 0 after OK.
TEST_F(IsoSurfaceDialogTest, CancelKeepsTheRecordsButReportsNothing) {
  defisovarDlg dlg;
  add(dlg, 2, 1, "100");
  dlg.PushButton2->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_EQ(c.variables().isoVarCount, 5);
  defisovarDlg again;
  EXPECT_EQ(again.LineEdit1->text().toStdString(), "100.0000") << "the first definition is shown";
  again.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 0) << "OK without a change";
}

}  // namespace
}  // namespace qel
