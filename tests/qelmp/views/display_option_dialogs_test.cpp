// The display-option dialogs of data windows on the view model: what they
// show, what OK writes and which windows it marks, the contour levels of the
// gridding properties, isopycnals and arrows.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/arrowproperties.h"
#include "qelmp/views/dialogs/dopt1.h"
#include "qelmp/views/dialogs/dopt2.h"
#include "qelmp/views/dialogs/dopt3.h"
#include "qelmp/views/dialogs/doptproperties.h"
#include "qelmp/views/dialogs/setisopycnals.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// A palette folder with two palettes; "Qel" is the default.
class DisplayOptionDialogTest : public WindowDataTest {
 protected:
  // The dialogs take their arguments from the global DlgParamBlock, so it is cleared before every
  // test. The single station has two samples of four variables, and tests rely on that number when
  // they check variable limits.
  DisplayOptionDialogTest() {
    resetDlgParamBlock();
    openStations({{10.0f, 20.0f, "B", 1000.0f, {10.0f, 500.0f}, {15.0f, 4.0f}, {35.1f, 34.6f}, {220.0f, 180.0f}}});
    std::string entries;
    // Forty entries are more than the 32 colours a colour box offers. Both palettes have the same
    // contents, so switching between them changes only the stored name.
    for (int i = 0; i < 40; ++i) entries += std::to_string(i) + " 0.5 0.5 0.5\n";
    writeFile(dir.file("Qel.pal"), entries);
    writeFile(dir.file("Grey.pal"), entries);
  }
  // Prepares window n of a mode with known axes and a Z range of 0 to 100. A z of 0 means no Z
  // variable, which decides whether some dialogs touch the window at all. The window count is only
  // raised, so preparing window 1 after window 2 keeps both. Clearing redraw makes a later mark
  // visible.
  WindowSettings& window(int mode, int n, int z) {
    ViewModel& model = viewModel();
    model.windowCounts[mode] = std::max(model.windowCounts[mode], n);
    WindowSettings& w = model.window(mode, n);
    w.xVar = 3;
    w.yVar = 2;
    w.zVar = z;
    w.zMin = 0.0f;
    w.zMax = 100.0f;
    w.xLengthCm = 10.0f;
    w.yLengthCm = 8.0f;
    w.redraw = 0;
    return w;
  }
  // Hands a dialog its window, mode, collection and palette folder. Call it before constructing
  // the dialog, which reads the block as it opens. The result is zeroed so that a 1 seen later
  // comes from the dialog under test.
  void block(int mode, int n) {
    DlgParamBlock.window = n;
    DlgParamBlock.mode = mode;
    DlgParamBlock.ptr1 = &collection;
    DlgParamBlock.setText2(dir.path() + "/");
    DlgParamBlock.result = 0;
  }
  // Stands in for the user when a dialog opens a second one; handlers are queued with onDialog().
  ScriptedPrompter prompter;
};

TEST_F(DisplayOptionDialogTest, Dopt1OkWithoutChangesWritesNothing) {
  window(kViewScatter, 1, 0);
  block(kViewScatter, 1);
  dopt1Dlg dialog(viewModel());
  EXPECT_EQ(dialog.windowTitle(), "Display Options Window 1");
  EXPECT_EQ(dialog.ComboBox1->currentText(), "Qel");
  EXPECT_EQ(dialog.ComboBox2->count(), 33) << "none, colours 0..31";
  // Entry 0 is "none", so index 1 stands for colour 0, and index 32 in the next box for colour 31.
  EXPECT_EQ(dialog.ComboBox2->currentIndex(), 1);
  EXPECT_EQ(dialog.ComboBox3->currentIndex(), 32);
  EXPECT_EQ(dialog.ComboBox4->count(), 16);
  // The size is shown in tenths: 9 stands for 0.9.
  EXPECT_EQ(dialog.SpinBox1->value(), 9);
  EXPECT_EQ(dialog.preview()->symbolSize, 9) << "the preview follows the spin box";
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_FALSE(dialog.changedWindows().windows.any());
}

TEST_F(DisplayOptionDialogTest, Dopt1PaletteChangeKeepsPositionsAndApplyToAllReachesWindowsWithZ) {
  WindowSettings& w = window(kViewScatter, 1, 0);
  // Has a Z variable and is not the window the dialog was opened for, so it can only change
  // through the apply-to-all box.
  WindowSettings& withZ = window(kViewScatter, 2, 1);
  block(kViewScatter, 1);
  dopt1Dlg dialog(viewModel());
  // This box starts with "none", so index 5 is stored as axis colour 4. The dot colour box below
  // has no such entry, and its index 7 is stored as 7.
  dialog.ComboBox2->setCurrentIndex(5);
  dialog.ComboBox4->setCurrentIndex(7);
  dialog.ComboBox1->setCurrentText("Grey");
  // Called directly, as picking a palette by hand would do. Refilling the colour boxes must not
  // lose the chosen positions.
  dialog.newPalette();
  EXPECT_EQ(dialog.ComboBox2->currentIndex(), 5);
  EXPECT_EQ(dialog.ComboBox4->currentIndex(), 7);
  dialog.SpinBox1->setValue(9);
  // CheckBox2 applies the settings to all windows of the mode; CheckBox3 is the grid, switched off
  // here.
  dialog.CheckBox2->setChecked(true);
  dialog.CheckBox3->setChecked(false);
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  for (WindowSettings* target : {&w, &withZ}) {
    EXPECT_STREQ(target->palette, "Grey.pal");
    EXPECT_EQ(target->axisColor, 4);
    EXPECT_EQ(target->dotColor, 7);
    EXPECT_FLOAT_EQ(target->dotSize, 0.9f);
    EXPECT_EQ(target->gridOn, 0);
  }
  for (const int n : {1, 2}) EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, n)) << "window " << n;
}

TEST_F(DisplayOptionDialogTest, Dopt3DefaultsAndTheNoneLine) {
  WindowSettings& w = window(kViewStation, 1, 0);
  w.profileLineWidth = 4;
  w.symbolSize = 0.5f;
  block(kViewStation, 1);
  {
    dopt3Dlg dialog(viewModel());
    EXPECT_EQ(dialog.ComboBox4->currentText(), "very Thick");
    // Changes only the widgets. The window is written on OK, so the cancel that follows leaves the
    // width at 4 and the size at 0.5.
    dialog.setDefaults();
    EXPECT_EQ(dialog.ComboBox4->currentText(), "Medium");
    EXPECT_EQ(dialog.SpinBox1->value(), 20);
    EXPECT_EQ(dialog.preview()->colorIndex, 1);
    dialog.reject();  // Default Settings, then Cancel
  }
  EXPECT_EQ(w.profileLineWidth, 4);
  EXPECT_FLOAT_EQ(w.symbolSize, 0.5f);
  dopt3Dlg dialog(viewModel());
  // Entry 0 is the "none" line, which is stored as -1 rather than as its index.
  dialog.ComboBox4->setCurrentIndex(0);
  dialog.processOK();
  EXPECT_EQ(w.profileLineWidth, -1);
  EXPECT_EQ(DlgParamBlock.result, 1);
}

TEST_F(DisplayOptionDialogTest, Dopt2ReadsOldDotsAndStoresThePlotModeChosen) {
  WindowSettings& w = window(kViewScatter, 1, 1);
  // Mode 3 is an older value for dots. The dialog shows it as "Dots" and OK stores 0, which counts
  // as a change although no control was touched.
  w.plotMode = 3;
  block(kViewScatter, 1);
  RedrawRequest changed;
  {
    dopt2Dlg dialog(viewModel());
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    EXPECT_EQ(dialog.ComboBox5->currentText(), "Dots");
    EXPECT_FALSE(dialog.PushButton5->isEnabled());
    dialog.processOK();
    // Copied out because the dialog ends with this block.
    changed = dialog.changedWindows();
  }
  EXPECT_EQ(w.plotMode, 0);
  EXPECT_TRUE(changed.windows.marked(kViewScatter, 1));
  dopt2Dlg dialog(viewModel());
  dialog.RadioButton2->click();
  EXPECT_TRUE(dialog.PushButton5->isEnabled());
  // Entry 1 of the box stands for plot mode 4, so the stored mode is neither the index nor what
  // the checked radio button alone would give.
  dialog.ComboBox5->setCurrentIndex(1);
  dialog.pmOriginalType();
  EXPECT_TRUE(dialog.RadioButton2->isChecked()) << "the radio buttons stay";
  dialog.processOK();
  EXPECT_EQ(w.plotMode, 4);
}

TEST_F(DisplayOptionDialogTest, Dopt2ArrowsOpenTheArrowPropertiesAndKeepArrowsWhenCancelled) {
  WindowSettings& w = window(kViewScatter, 1, 1);
  block(kViewScatter, 1);
  // Answers the arrow dialog with 0, which is a cancel. The title check shows that the right
  // dialog was opened.
  prompter.onDialog([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Arrow Properties Window 1");
    return 0;
  });
  dopt2Dlg dialog(viewModel());
  dialog.ComboBox5->setCurrentIndex(2);
  dialog.pmOriginalType();
  // Zero unused answers proves that the arrow dialog really came up.
  EXPECT_EQ(prompter.unusedAnswers(), 0u);
  // Cancelling the properties does not take back the choice of arrows: mode 6 remains and OK
  // stores it.
  EXPECT_EQ(dialog.workingPlotMode(), 6);
  dialog.processOK();
  EXPECT_EQ(w.plotMode, 6);
}

TEST_F(DisplayOptionDialogTest, Dopt2PaletteTurnsShadingOnAndAllWindowsSkipThoseWithoutZ) {
  WindowSettings& w = window(kViewScatter, 1, 1);
  WindowSettings& plain = window(kViewScatter, 2, 0);
  // Starts with shading off, so the 1 found after OK can only come from choosing a palette.
  viewModel().griddingOf(kViewScatter, 1).colorShading = 0;
  block(kViewScatter, 1);
  dopt2Dlg dialog(viewModel());
  dialog.ComboBox1->setCurrentText("Grey");
  dialog.newPalette();
  // Applies to all windows, but here only to those with a Z variable. Window 2 has none and must
  // keep its palette and stay unmarked, unlike in the first dialog, where windows without Z take
  // part.
  dialog.CheckBox2->setChecked(true);
  dialog.processOK();
  EXPECT_STREQ(w.palette, "Grey.pal");
  EXPECT_EQ(viewModel().griddingOf(kViewScatter, 1).colorShading, 1);
  EXPECT_STREQ(plain.palette, "Qel.pal") << "no Z variable: untouched";
  EXPECT_FALSE(dialog.changedWindows().windows.marked(kViewScatter, 2));
}

TEST_F(DisplayOptionDialogTest, Dopt2ChangedPropertiesAloneRedrawItsWindow) {
  WindowSettings& w = window(kViewScatter, 1, 1);
  w.plotMode = 1;
  block(kViewScatter, 1);
  // Runs while doProperties() has the inner dialog open: it adds a level, confirms and returns 1
  // as an accepted dialog would. The reference cast throws if another kind of dialog is opened.
  prompter.onDialog([](QDialog& d) {
    auto& properties = dynamic_cast<doptpropertiesDlg&>(d);
    properties.PushButton4->click();  // a level from the window's Z range
    properties.PushButton1->click();
    return 1;
  });
  dopt2Dlg dialog(viewModel());
  // Both dialogs report through the same global result. It is therefore back at 0 afterwards, and
  // the outer dialog has to remember the inner change itself until its own OK.
  dialog.doProperties();
  EXPECT_EQ(DlgParamBlock.result, 0) << "set back for the outer dialog";
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, 1));
}

// Start, increment and end as typed, and the levels expected from them; an empty list means
// nothing is added.
struct AddCase {
  const char* start;
  const char* increment;
  const char* end;
  std::vector<float> levels;
};

// Levels run from start towards end, including the end when a step lands on it. With 0, 0.3 and 1
// the last is 0.9, since 1.2 would pass the end. A negative increment counts down, while a zero
// one or one pointing away from the end adds nothing.
TEST_F(DisplayOptionDialogTest, LevelsAddedFromStartIncrementAndEnd) {
  window(kViewScatter, 1, 1).plotMode = 2;
  const AddCase cases[] = {
      {"0", "2", "10", {0, 2, 4, 6, 8, 10}},
      {"0", "0.3", "1", {0, 0.3f, 0.6f, 0.9f}},
      {"10", "-2", "0", {10, 8, 6, 4, 2, 0}},
      {"10", "2", "0", {}},
      {"0", "0", "10", {}},
      {"x", "y", "z", {}},  // Start 1, Increment 1, End 0
      {"x", "y", "3", {1, 2, 3}},
  };
  for (const AddCase& c : cases) {
    // Each case gets a new dialog, and OK is never pressed, so no levels carry over from the case
    // before.
    block(kViewScatter, 1);
    doptpropertiesDlg dialog(viewModel());
    dialog.LineEdit2->setText(c.start);
    dialog.LineEdit3->setText(c.increment);
    dialog.LineEdit4->setText(c.end);
    dialog.processAdd();
    ASSERT_EQ(dialog.levels().size(), c.levels.size()) << c.start << " " << c.increment << " " << c.end;
    // Repeated float steps such as 0.3 do not add up exactly, hence the small tolerance.
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_NEAR(dialog.levels()[i].level, c.levels[i], 1e-6f);
    // Adding levels turns the contour lines on; an attempt that adds none leaves them off.
    EXPECT_EQ(dialog.CheckBox2->isChecked(), !c.levels.empty());
    EXPECT_EQ(dialog.ListBox1->count(), static_cast<int>(c.levels.size()));
  }
}

TEST_F(DisplayOptionDialogTest, MatchingLevelsAreRewrittenAlsoInAFullList) {
  window(kViewScatter, 1, 1).plotMode = 2;
  GriddingProperties& g = viewModel().griddingOf(kViewScatter, 1);
  ContourLevelDef* stored = viewModel().levelsOf(kViewScatter, 1);
  // Fills the list to its limit of 50 with the levels 0 to 49.
  for (int i = 0; i < 50; ++i) stored[i].level = static_cast<float>(i);
  // Slightly off 5, so a match has to allow a small difference instead of asking for equal values.
  stored[5].level = 5.000001f;
  g.levelCount = 50;
  block(kViewScatter, 1);
  doptpropertiesDlg dialog(viewModel());
  // Start 5, increment 100 and end 105 give two levels. The first matches slot 5 and is rewritten
  // in place, needing no room; the second would be the 51st entry.
  dialog.LineEdit2->setText("5");
  dialog.LineEdit3->setText("100");
  dialog.LineEdit4->setText("105");
  dialog.ComboBox1->setCurrentIndex(4);
  dialog.processAdd();
  ASSERT_EQ(dialog.levels().size(), 50u) << "105 is dropped";
  EXPECT_FLOAT_EQ(dialog.levels()[5].level, 5.0f);
  // The new line width shows that the matching entry took over the dialog's current settings.
  EXPECT_EQ(dialog.levels()[5].lineWidth, 4);
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(stored[5].lineWidth, 4);
}

TEST_F(DisplayOptionDialogTest, DeletingEveryLevelTurnsContoursOff) {
  window(kViewScatter, 1, 1).plotMode = 2;
  GriddingProperties& g = viewModel().griddingOf(kViewScatter, 1);
  // Contours start switched on with two levels, so both the count and the flag have something to
  // lose.
  g.contourLines = 1;
  g.levelCount = 2;
  viewModel().levelsOf(kViewScatter, 1)[0].level = 10.0f;
  viewModel().levelsOf(kViewScatter, 1)[1].level = 20.0f;
  block(kViewScatter, 1);
  doptpropertiesDlg dialog(viewModel());
  EXPECT_EQ(dialog.ListBox1->item(1)->text(), "20");
  // Selecting a single level copies its value into the start field, ready for editing.
  dialog.ListBox1->item(1)->setSelected(true);
  EXPECT_EQ(dialog.LineEdit2->text(), "20") << "one level selected";
  EXPECT_EQ(dialog.LineEdit3->text(), "1");
  dialog.ListBox1->selectAll();
  dialog.processDelete();
  EXPECT_FALSE(dialog.CheckBox2->isChecked());
  // With no level left, OK stores a count of 0 and clears the contour flag together with it.
  dialog.processOK();
  EXPECT_EQ(g.levelCount, 0);
  EXPECT_EQ(g.contourLines, 0);
}

TEST_F(DisplayOptionDialogTest, PropertiesOfAQuickGridExcludeNoOutliersEvenWhenCancelled) {
  WindowSettings& w = window(kViewScatter, 1, 1);
  w.plotMode = 1;
  GriddingProperties& g = viewModel().griddingOf(kViewScatter, 1);
  // Set although plot mode 1 cannot use it. Opening the dialog clears it in the model at once, so
  // cancelling does not bring it back.
  g.excludeOutliers = 1;
  block(kViewScatter, 1);
  {
    doptpropertiesDlg dialog(viewModel());
    EXPECT_FALSE(dialog.CheckBox5->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Properties Window 1 - Depth");
    dialog.processCancel();
  }
  EXPECT_EQ(g.excludeOutliers, 0);
  EXPECT_EQ(DlgParamBlock.result, 0);
  // This dialog is used for two OKs in a row: processOK() stores and reports but leaves the object
  // usable.
  doptpropertiesDlg dialog(viewModel());
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0) << "OK without a change";
  EXPECT_FALSE(dialog.changedWindows().windows.any());
  // Adding and then deleting leaves the list as empty as before, so a change has to be noted when
  // it happens and cannot be found by comparing the lists.
  dialog.processAdd();
  dialog.ListBox1->selectAll();
  dialog.processDelete();
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1) << "added and deleted: still a change";
  EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, 1));
}

// The window's Z range of 0 to 100 gives the start and end fields. With the increment of 10,
// adding at once would produce eleven levels, 0 to 100.
TEST_F(DisplayOptionDialogTest, NewLevelsStartFromTheWindowsZRange) {
  window(kViewScatter, 1, 1).plotMode = 2;
  block(kViewScatter, 1);
  doptpropertiesDlg dialog(viewModel());
  EXPECT_EQ(dialog.LineEdit2->text(), "0");
  EXPECT_EQ(dialog.LineEdit4->text(), "100");
  EXPECT_EQ(dialog.LineEdit3->text(), "10") << "the minor tick spacing";
  EXPECT_EQ(dialog.ComboBox3->currentText(), "Labels");
  EXPECT_EQ(dialog.ComboBox4->currentIndex(), 1) << "palette colour 0";
  EXPECT_EQ(dialog.ComboBox4->itemText(0), "automatic");
}

TEST_F(DisplayOptionDialogTest, IsopycnalsTakeWhatParsesAndAlwaysReportAChange) {
  WindowSettings& w = window(kViewScatter, 1, 0);
  w.isopycnalColor = 20;
  w.isopycnalRefPressure = 500.0f;
  DlgParamBlock.ptr1 = &collection;
  // This dialog receives the window itself through ptr2 instead of a window number and mode, so
  // block() is not used. It still has to work out which window to mark.
  DlgParamBlock.ptr2 = &w;
  DlgParamBlock.setCaption("T/S Isopycnals - Window 1");
  DlgParamBlock.setText2(dir.path() + "/");
  {
    setisopycnalsDlg dialog(viewModel());
    // The colour is written to the window by the constructor, before any OK. The 20 set above is
    // lost even if the dialog is dropped, while the result stays 0.
    EXPECT_EQ(w.isopycnalColor, 8) << "reset as the dialog opens";
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 8);
    EXPECT_EQ(dialog.ComboBox1->count(), 16);
    EXPECT_EQ(dialog.TextLabel3->text(), "Make sure Salinity is on X-Axis!");
  }
  EXPECT_EQ(DlgParamBlock.result, 0);
  setisopycnalsDlg dialog(viewModel());
  // Text that is no number leaves the reference pressure at 500, while the other fields are still
  // stored.
  dialog.LineEdit1->setText("abc");
  dialog.ComboBox1->setCurrentIndex(3);
  dialog.CheckBox1->setChecked(true);
  dialog.processOK();
  EXPECT_FLOAT_EQ(w.isopycnalRefPressure, 500.0f);
  EXPECT_EQ(w.isopycnalColor, 3);
  EXPECT_EQ(w.isopycnalsOn, 1);
  EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, 1));
  EXPECT_EQ(DlgParamBlock.result, 1);
  dialog.LineEdit1->setText("2000");
  // A second OK on the same dialog, now with a number that parses, replaces the pressure.
  dialog.processOK();
  EXPECT_FLOAT_EQ(w.isopycnalRefPressure, 2000.0f);
}

TEST_F(DisplayOptionDialogTest, ArrowPropertiesLimitWhatTheyShowAndReplaceAnEmptyScale) {
  WindowSettings& w = window(kViewScatter, 1, 1);
  // Every value but the Y component is out of range, to show how each is limited on display.
  w.arrowScale = 0.0f;
  w.arrowXComponent = 9;  // beyond the four variables
  w.arrowYComponent = 2;
  w.arrowLineWidth = 7;
  w.arrowColor = 40;
  block(kViewScatter, 1);
  {
    arrowpropertiesDlg dialog(viewModel());
    EXPECT_EQ(dialog.windowTitle(), "Arrow Properties Window 1");
    // Components count from 1 and the box from 0: the 9 is limited to variable 4, at index 3, and
    // the Y component 2 is at index 1.
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 3) << "the last variable";
    EXPECT_EQ(dialog.ComboBox2->currentIndex(), 1);
    EXPECT_EQ(dialog.LineEdit1->text(), "1");
    EXPECT_EQ(dialog.ComboBox3->currentIndex(), 5);
    // Colour 40 is limited to 33, the last entry after "automatic" and "none".
    EXPECT_EQ(dialog.ComboBox4->currentIndex(), 33);
    EXPECT_EQ(dialog.ComboBox4->itemText(0), "automatic");
    EXPECT_EQ(dialog.ComboBox4->itemText(1), "none");
    // OK stores what is shown, so the limited values replace the ones out of range even though
    // nothing was edited.
    dialog.processOK();
  }
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_FLOAT_EQ(w.arrowScale, 1.0f);
  EXPECT_EQ(w.arrowXComponent, 4);
  EXPECT_EQ(w.arrowColor, 33);
  EXPECT_EQ(w.redraw, 0) << "left to the calling dialog";
  arrowpropertiesDlg dialog(viewModel());
  dialog.LineEdit1->setText("-3");
  // The arrow colour is stored as the index of the box, without an offset: 1 is "none".
  dialog.ComboBox4->setCurrentIndex(1);
  dialog.processOK();
  EXPECT_FLOAT_EQ(w.arrowScale, 1.0f) << "a negative scale becomes 1";
  EXPECT_EQ(w.arrowColor, 1) << "none";
}

}  // namespace
}  // namespace qel::test
