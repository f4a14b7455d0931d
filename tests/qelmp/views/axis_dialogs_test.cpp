// The axis dialogs of a data window on the view model: typed ranges, the
// variable lists of each axis and view mode, and the colour mapping sliders.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "bromlet/colormap.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/dialogs/setcolmap.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Drives the axis range, axis variable and colour mapping dialogs by setting their widgets and
// calling their process methods directly. Input goes in through two shared globals: window()
// prepares the settings of a window in the view model, and block() tells the dialog through
// DlgParamBlock which window to work on. Both must be done before the dialog is constructed, since
// its fields and lists are already filled from them then. The outcome is read back from
// DlgParamBlock.result, the window's settings and changedWindows(), which marks the windows to
// redraw.
class AxisDialogTest : public WindowDataTest {
 protected:
  AxisDialogTest() {
    resetDlgParamBlock();
    // In the numbering the tests use, variable 1 is depth, 2 temperature and 4 oxygen; each has
    // two samples.
    openStations({{10.0f, 20.0f, "B", 1000.0f, {10.0f, 500.0f}, {15.0f, 4.0f}, {35.1f, 34.6f}, {220.0f, 180.0f}}});
  }
  // The three axes get ranges that do not overlap, so a wrong value tells which axis it came from.
  // A negative variable number means that the axis is reversed.
  WindowSettings& window(int mode, int n, int x, int y, int z) {
    ViewModel& model = viewModel();
    // The count only grows, so preparing window 1 again does not drop windows 2 and 3.
    model.windowCounts[mode] = std::max(model.windowCounts[mode], n);
    WindowSettings& w = model.window(mode, n);
    w.xVar = x;
    w.yVar = y;
    w.zVar = z;
    w.xMin = 0.0f, w.xMax = 10.0f, w.yMin = 20.0f, w.yMax = 30.0f, w.zMin = 40.0f, w.zMax = 50.0f;
    w.redraw = 0;
    return w;
  }
  // Leaves DlgParamBlock.mode alone; the variable dialog needs it as well, so those tests set it
  // themselves to the command of the axis.
  void block(int mode, int n) {
    DlgParamBlock.window = n;
    DlgParamBlock.index = mode;
    DlgParamBlock.ptr1 = &collection;
    DlgParamBlock.ptr2 = &viewModel().window(mode, n);
  }
};

// Each field is judged by itself: the empty text and "abc" leave X at 0 to 10, while 21.5 and 55
// are still taken. One bound that really changes is enough for result 1 and a marked window.
TEST_F(AxisDialogTest, RangesKeepBoundsThatAreNoNumbers) {
  WindowSettings& w = window(kViewScatter, 1, 3, 2, 1);
  block(kViewScatter, 1);
  setaxrangeDlg dialog(viewModel());
  // Fields 1 and 2 hold the X bounds, 3 the lower Y bound, 5 and 6 the Z bounds.
  EXPECT_EQ(dialog.LineEdit5->text(), "40");
  dialog.LineEdit1->setText("");
  dialog.LineEdit2->setText("abc");
  dialog.LineEdit3->setText("21.5");
  dialog.LineEdit6->setText("55");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_FLOAT_EQ(w.xMin, 0.0f);
  EXPECT_FLOAT_EQ(w.xMax, 10.0f);
  EXPECT_FLOAT_EQ(w.yMin, 21.5f);
  EXPECT_FLOAT_EQ(w.zMax, 55.0f);
  EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, 1));
}

// applyRanges() returns the number of windows whose ranges changed. With the fields as the
// constructor filled them that is 0, so OK reports no change and asks for no redraw.
TEST_F(AxisDialogTest, RangesAlreadyShownChangeNothing) {
  window(kViewScatter, 1, 3, 2, 0);
  block(kViewScatter, 1);
  setaxrangeDlg dialog(viewModel());
  EXPECT_TRUE(dialog.LineEdit5->text().isEmpty()) << "no Z variable";
  EXPECT_EQ(dialog.applyRanges(), 0);
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_FALSE(dialog.changedWindows().windows.any());
}

// The window has Z variable 3, yet the Z fields start empty, so it is the mode and not a lacking
// variable that shuts them off. Typed values are dropped and zMin stays 40.
TEST_F(AxisDialogTest, StationModeIgnoresTheZFields) {
  WindowSettings& w = window(kViewStation, 1, 2, -1, 3);
  block(kViewStation, 1);
  setaxrangeDlg dialog(viewModel());
  EXPECT_TRUE(dialog.LineEdit5->text().isEmpty());
  dialog.LineEdit5->setText("1");
  dialog.LineEdit6->setText("2");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_FLOAT_EQ(w.zMin, 40.0f);
}

// X values go to the first axis of every window that shows the X variable,
// wherever it shows it; windows without the variables keep their ranges.
TEST_F(AxisDialogTest, AllWindowsTakeTheRangeOnTheAxisShowingTheVariable) {
  window(kViewScatter, 1, 3, 2, 0);
  // Shows variable 3 on its reversed Y axis. The sign is ignored in the match, and the bounds
  // still go in as lower 34 and upper 36, because the reversal lives in the variable number and
  // not in the order of the bounds.
  WindowSettings& swapped = window(kViewScatter, 2, 2, -3, 0);
  WindowSettings& other = window(kViewScatter, 3, 4, 1, 0);
  block(kViewScatter, 1);
  setaxrangeDlg dialog(viewModel());
  dialog.LineEdit1->setText("34");
  dialog.LineEdit2->setText("36");
  dialog.CheckBox1->setChecked(true);
  // Window 1 itself and the swapped window 2 count; window 3 shows variables 4 and 1 and is passed
  // over.
  EXPECT_EQ(dialog.applyRanges(), 2);
  EXPECT_FLOAT_EQ(swapped.yMin, 34.0f);
  EXPECT_FLOAT_EQ(swapped.yMax, 36.0f);
  EXPECT_FLOAT_EQ(swapped.xMin, 20.0f) << "its temperature axis gets the Y values";
  EXPECT_FLOAT_EQ(other.xMin, 0.0f);
  EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, 2));
  EXPECT_FALSE(dialog.changedWindows().windows.marked(kViewScatter, 3));
}

// One dialog opening and the list it must show. A selected row of -1 means that no row is chosen.
struct ListCase {
  int mode, command, x, y, z;
  int items;
  std::vector<std::string> first;  // the first items
  int selected;
  int itemVariable[2];  // variable of items 0 and 1
};

TEST_F(AxisDialogTest, VariableListsFollowTheAxisAndTheViewMode) {
  writableVariables(collection).isoVarCount = 6;
  for (int j = 0; j < 6; ++j) std::snprintf(writableVariables(collection).isoVars[j].plainLabel, 20, "iso %d", j);
  // A leading extra item shifts the rows by one: variable 3 is row 2 in a plain list but row 3
  // below "none". SECTION offers "none" for Z only while X is a variable, not the section
  // coordinate 0. SURFACE lists iso-surface variables, which count from 0, so there "none" and
  // "iso 0" both give variable 0.
  const ListCase cases[] = {
      {kViewScatter, cmd::XVariable, 3, 2, 0, 4, {"Depth [m]"}, 2, {1, 2}},
      {kViewSection, cmd::XVariable, 0, 1, 3, 5, {"Section Coordinate", "Depth [m]"}, 0, {0, 1}},
      {kViewScatter, cmd::YVariable, 3, 2, 0, 4, {"Depth [m]"}, 1, {1, 2}},
      {kViewScatter, cmd::ZVariable, 3, 2, 0, 5, {"none", "Depth [m]"}, 0, {0, 1}},
      {kViewSection, cmd::ZVariable, 4, 1, 3, 5, {"none", "Depth [m]"}, 3, {0, 1}},
      {kViewSection, cmd::ZVariable, 0, 1, 3, 4, {"Depth [m]"}, 2, {1, 2}},
      {kViewSurface, cmd::ZVariable, 2, 4, 5, 7, {"none", "iso 0"}, 6, {0, 0}},
      {kViewSurface, cmd::ZVariable, 0, 1, 5, 6, {"iso 0", "iso 1"}, 5, {0, 1}},
      {kViewSurface, cmd::XVariable, 0, 1, 5, 6, {"iso 0"}, 0, {0, 1}},
      {kViewStation, cmd::ZVariable, 2, -1, 0, 4, {"Depth [m]"}, -1, {1, 2}},
  };
  for (const ListCase& c : cases) {
    window(c.mode, 1, c.x, c.y, c.z);
    block(c.mode, 1);
    // Selects the axis whose list the constructor builds, so it has to be set first.
    DlgParamBlock.mode = c.command;
    selaxvarDlg dialog(viewModel());
    ASSERT_EQ(dialog.ListBox1->count(), c.items) << c.mode << " " << c.command;
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(dialog.ListBox1->item(static_cast<int>(i))->text().toStdString(), c.first[i]) << c.command;
    EXPECT_EQ(dialog.ListBox1->currentRow(), c.selected) << c.mode << " " << c.command;
    EXPECT_EQ(dialog.variableOfItem(0), c.itemVariable[0]);
    EXPECT_EQ(dialog.variableOfItem(1), c.itemVariable[1]);
  }
}

// The box mirrors the sign of the axis variable: -2 opens it checked, and unchecking it stores 2.
TEST_F(AxisDialogTest, ReversedAxisShowsTheBoxAndTogglingOnlyReverses) {
  WindowSettings& w = window(kViewScatter, 1, 3, -2, 0);
  block(kViewScatter, 1);
  DlgParamBlock.mode = cmd::YVariable;
  RedrawRequest changed;
  {
    selaxvarDlg dialog(viewModel());
    EXPECT_EQ(dialog.windowTitle(), "Select Y-Variable of Window 1");
    EXPECT_STREQ(DlgParamBlock.caption, "Select Y-Variable of Window 1");
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_TRUE(dialog.CheckBox1->isEnabled());
    dialog.processOK();
    EXPECT_EQ(DlgParamBlock.result, 0) << "nothing changed";
    EXPECT_FALSE(dialog.changedWindows().windows.any());
    dialog.CheckBox1->setChecked(false);
    dialog.processOK();
    // Copied out here because the dialog ends with this block.
    changed = dialog.changedWindows();
  }
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(w.yVar, 2);
  EXPECT_TRUE(changed.windows.marked(kViewScatter, 1));
  EXPECT_NE(w.yMin, kUnsetRange) << "ranged again";
  selaxvarDlg dialog(viewModel());
  dialog.CheckBox1->setChecked(true);
  dialog.ListBox1->setCurrentRow(3);  // oxygen
  // The handler compares the chosen row with the variable the window shows. Row 3 is variable 4
  // and not 2, so the box is cleared; row 1 is variable 2, so a box checked by hand is kept.
  dialog.processListBox();
  EXPECT_FALSE(dialog.CheckBox1->isChecked()) << "another variable clears the reversal";
  dialog.ListBox1->setCurrentRow(1);
  dialog.CheckBox1->setChecked(true);
  dialog.processListBox();
  EXPECT_TRUE(dialog.CheckBox1->isChecked()) << "back on the current variable the box stays";
}

// Plot mode 2 and seven levels are set beforehand so that their clearing can be seen: without a
// colour variable there is nothing left to contour.
TEST_F(AxisDialogTest, NoneForZDropsTheColourVariableAndItsContours) {
  WindowSettings& w = window(kViewScatter, 1, 3, 2, 1);
  w.plotMode = 2;
  viewModel().griddingOf(kViewScatter, 1).levelCount = 7;
  block(kViewScatter, 1);
  DlgParamBlock.mode = cmd::ZVariable;
  selaxvarDlg dialog(viewModel());
  dialog.ListBox1->setCurrentRow(0);
  dialog.processListBox();
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(w.zVar, 0);
  EXPECT_EQ(w.plotMode, 0);
  EXPECT_EQ(viewModel().griddingOf(kViewScatter, 1).levelCount, 0);
}

TEST_F(AxisDialogTest, WithoutZTheNoneItemIsChosenAndTheBoxStaysOff) {
  WindowSettings& w = window(kViewScatter, 1, 3, 2, 0);
  block(kViewScatter, 1);
  DlgParamBlock.mode = cmd::ZVariable;
  selaxvarDlg dialog(viewModel());
  EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_FALSE(dialog.CheckBox1->isEnabled());
  // Row 2 is variable 2, since "none" takes row 0. The box stays disabled because the window has
  // no Z variable yet whose direction could be turned.
  dialog.ListBox1->setCurrentRow(2);
  dialog.processListBox();
  EXPECT_FALSE(dialog.CheckBox1->isEnabled());
  dialog.processOK();
  EXPECT_EQ(w.zVar, 2) << "applied unreversed";
}

// Sets up two windows with different colour variables and the shared colour map bromlet::Vcmap,
// which the sliders change at once. This dialog reads the block differently from the others:
// window counts from 0, and ptr1 is the label that receives the status text.
class ColourMappingTest : public AxisDialogTest {
 protected:
  ColourMappingTest() {
    window(kViewScatter, 1, 3, 2, 1);
    window(kViewScatter, 2, 3, 2, 4);
    DlgParamBlock.window = 0;  // the window index
    DlgParamBlock.index = kViewScatter;
    DlgParamBlock.ptr1 = &status;
    DlgParamBlock.setCaption("Depth  Color Mapping");
    bromlet::CMapInitialize(40.0f, 50.0f, -0.1f, 0.1f);
  }
  QLabel status;
};

TEST_F(ColourMappingTest, DefaultMappingPutsTheSlidersAt100And195) {
  setcolmapDlg dialog(viewModel());
  EXPECT_EQ(dialog.windowTitle(), "Depth  Color Mapping");
  EXPECT_EQ(dialog.Slider1->value(), 100);
  EXPECT_EQ(dialog.Slider2->value(), 195);
  // Both numbers are 196 less the slider position: 196 - 100 = 96 and 196 - 195 = 1.
  EXPECT_EQ(status.text(), "Median: 96  -  Nonlinearity: 1");
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 0) << "no slider moved";
  EXPECT_FALSE(dialog.changedWindows().windows.any());
  EXPECT_TRUE(status.text().isEmpty());
}

TEST_F(ColourMappingTest, NonlinearityKeepsTheMedianAndLinearMappingGoesBack) {
  setcolmapDlg dialog(viewModel());
  dialog.Slider1->setValue(150);  // low = (0.75 - 1) x 0.2
  EXPECT_NEAR(bromlet::Vcmap.stretchMin, -0.05f, 1e-6f);
  // Taken before the second slider moves, because that overwrites both bounds. Here it is -0.05 /
  // 0.2 = -0.25, so a span of 5 must run from -1.25 to 3.75.
  const float ratio = bromlet::Vcmap.stretchMin / (bromlet::Vcmap.stretchMax - bromlet::Vcmap.stretchMin);
  dialog.Slider2->setValue(100);  // span 5
  EXPECT_NEAR(bromlet::Vcmap.stretchMax - bromlet::Vcmap.stretchMin, 5.0f, 1e-5f);
  EXPECT_NEAR(bromlet::Vcmap.stretchMin / 5.0f, ratio, 1e-6f);
  EXPECT_EQ(status.text(), "Median: 46  -  Nonlinearity: 96");
  dialog.processLM();
  EXPECT_FLOAT_EQ(bromlet::Vcmap.stretchMin, -0.1f);
  EXPECT_FLOAT_EQ(bromlet::Vcmap.stretchMax, 0.1f);
  EXPECT_EQ(dialog.Slider1->value(), 100);
  EXPECT_EQ(dialog.Slider2->value(), 195);
}

TEST_F(ColourMappingTest, CancelRestoresTheMapAndAllWindowsTakeTheMapping) {
  {
    setcolmapDlg dialog(viewModel());
    dialog.Slider2->setValue(0);
    dialog.processCancel();
  }
  EXPECT_FLOAT_EQ(bromlet::Vcmap.stretchMin, -0.1f);
  EXPECT_FLOAT_EQ(bromlet::Vcmap.stretchMax, 0.1f);
  EXPECT_TRUE(status.text().isEmpty());
  EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, 1).colorStretchLow, -0.1f);
  setcolmapDlg dialog(viewModel());
  // The cancelled dialog put the map back to -0.1 to 0.1, whose low bound is -0.5 of the span;
  // stretched to 10 that gives -5 to 5.
  dialog.Slider2->setValue(0);  // span 10
  // Extends the mapping to window 2 as well, although it has another colour variable.
  dialog.CheckBox1->setChecked(true);
  dialog.processOK();
  EXPECT_EQ(DlgParamBlock.result, 1);
  for (int n : {1, 2}) {
    EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, n).colorStretchLow, -5.0f) << n;
    EXPECT_FLOAT_EQ(viewModel().window(kViewScatter, n).colorStretchHigh, 5.0f) << n;
    EXPECT_TRUE(dialog.changedWindows().windows.marked(kViewScatter, n)) << n;
  }
}

}  // namespace
}  // namespace qel::test
