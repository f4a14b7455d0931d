// The variables settings dialog: labels, formats kept in their bounds,
// display positions, and ranges handed to the windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QString>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "qelmp/collection/dialogs/defvarsettingsdlg.h"
#include "qelmp/collection/dialogs/display_ranges.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// Window ranges by variable, with the view mode of the last change.
class RecordedRanges : public DisplayRanges {
 public:
  // The view mode is ignored on reading, so a variable has one range whatever the mode. The map
  // creates a 0 to 0 range for a variable that has none yet.
  void range(const VariableSet&, int variable, int, float& min, float& max) override {
    min = ranges[variable].first;
    max = ranges[variable].second;
  }
  // Counting the calls lets a test tell a range that was never sent from one that was sent
  // unchanged.
  void setRange(const VariableSet&, int variable, int viewMode, float min, float max) override {
    ranges[variable] = {min, max};
    lastMode = viewMode;
    ++sets;
  }
  std::map<int, std::pair<float, float>> ranges;
  // Starts at a value no test passes, so finding 1 here proves that setRange was called.
  int lastMode = -9;
  int sets = 0;
};

class VariableSettingsTest : public ::testing::Test {
 protected:
  // Variable v starts at display position v with the range 0 to 10 * v, so variable 2 shows 20 as
  // its maximum. index selects the variable the dialog opens on, and mode comes back as the view
  // mode in setRange.
  VariableSettingsTest() : host(std::filesystem::temp_directory_path().string()), c(host, host.currentStation()) {
    resetDlgParamBlock();
    const char* labels[] = {"Depth [m]", "Temperature [C]", "Salinity [psu]", "Oxygen [ml/l]", "Silicate [umol/l]"};
    for (int v = 1; v <= 5; ++v) {
      setVariableLabel(writableVariables(c).vars[v], labels[v - 1], 7, 2);
      writableVariables(c).vars[v].position = v;
      windows.ranges[v] = {0.0f, 10.0f * v};
    }
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 5;
    DlgParamBlock.ptr1 = &c;
    DlgParamBlock.ptr2 = &windows;
    DlgParamBlock.index = 2;
    DlgParamBlock.mode = 1;
  }
  HeadlessCollectionHost host;
  RCollection c;
  RecordedRanges windows;
};

TEST_F(VariableSettingsTest, OpensOnTheVariableAndOkWithoutEditsChangesNothing) {
  defvarsettingsDlg dlg;
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Variables Settings");
  EXPECT_EQ(dlg.ComboBox1->count(), 5);
  EXPECT_EQ(dlg.ComboBox1->currentText().toStdString(), " 2: Temperature [C]");
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "Temperature [C]");
  EXPECT_EQ(dlg.LineEdit3->text().toStdString(), "20");
  // Combo rows count from 0, so row 1 is display position 2.
  EXPECT_EQ(dlg.ComboBox2->currentIndex(), 1);
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  // An untouched range must not be passed on, as the windows would take it for a change.
  EXPECT_EQ(windows.sets, 0);
}

TEST_F(VariableSettingsTest, WidthAndDecimalsStayInTheirBounds) {
  // The width is kept between decimals + 3 and decimals + 15. With 2 decimals the limits are 5 and
  // 17, so 20 becomes 17; with 4 decimals the lower limit is 7, so 6 becomes 7.
  struct Case {
    int width, decimals, setWidth, setDecimals, wantWidth, wantDecimals;
  } cases[] = {
      {7, 2, 20, 2, 17, 2},  // at most decimals + 15
      {7, 4, 6, 4, 7, 4},    // at least decimals + 3
      {19, 4, 19, 0, 15, 0},  // fewer decimals lower the width
      {5, 0, 5, 0, 5, 0},    // a width the spin box cannot show stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.setWidth);
    // The record is set before the dialog is built, because the fields are filled from it at
    // construction. A new dialog for each case keeps one case from influencing the next.
    writableVariables(c).vars[2].width = k.width;
    writableVariables(c).vars[2].decimals = k.decimals;
    defvarsettingsDlg dlg;
    // The order matters in the third case: 19 is allowed while there are 4 decimals, and lowering
    // the decimals to 0 afterwards pulls the width down to 15.
    dlg.SpinBox1->setValue(k.setWidth);
    dlg.SpinBox2->setValue(k.setDecimals);
    dlg.PushButton1->click();
    EXPECT_EQ(c.variables().vars[2].width, k.wantWidth);
    EXPECT_EQ(c.variables().vars[2].decimals, k.wantDecimals);
    // The second and fourth cases end with the format they started from, so OK has to report 0
    // even though a spin box was set.
    EXPECT_EQ(DlgParamBlock.result, k.width != k.wantWidth || k.decimals != k.wantDecimals);
  }
}

// Only the display position changes; the records keep their numbers. Variable 5 goes from position
// 5 to 2, and variables 2, 3 and 4 move down to 3, 4 and 5 to make room.
TEST_F(VariableSettingsTest, MovingAVariableUpShiftsThoseBetween) {
  DlgParamBlock.index = 5;
  defvarsettingsDlg dlg;
  dlg.ComboBox2->setCurrentIndex(1);
  emit dlg.ComboBox2->activated(1);
  // Indexed by variable number; entry 0 is not used.
  const int want[] = {0, 1, 3, 4, 5, 2};
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(c.variables().vars[v].position, want[v]) << v;
  EXPECT_EQ(dlg.ComboBox2->itemText(1).toStdString(), " 2: Silicate [umol/l]");
  // And down again.
  emit dlg.ComboBox2->activated(4);
  for (int v = 1; v <= 5; ++v) EXPECT_EQ(c.variables().vars[v].position, v) << v;
  dlg.PushButton1->click();
  // The two moves cancel out and the positions are as before, yet OK reports a change: having
  // moved a variable is enough.
  EXPECT_EQ(DlgParamBlock.result, 1);
}

TEST_F(VariableSettingsTest, LabelsAreCutAndTrimmedAndCancelRestoresThem) {
  defvarsettingsDlg dlg;
  // The text has 2 + 22 + 50 = 74 characters. Cutting comes before trimming: 60 characters keep 36
  // of the x's, and removing the two leading blanks leaves 58. Trimming first would have kept 38.
  dlg.LineEdit1->setText(QString("  Potential Temperature ") + QString(50, 'x'));
  // The two range fields are taken separately, so an unreadable minimum leaves 0 in place while
  // the valid maximum of 31.5 is still applied.
  dlg.LineEdit2->setText("letters");
  dlg.LineEdit3->setText("31.5");
  // Choosing another variable takes the fields of the one left.
  dlg.ComboBox1->setCurrentIndex(0);
  emit dlg.ComboBox1->activated(0);
  const std::string want = std::string("Potential Temperature ") + std::string(36, 'x');
  EXPECT_EQ(std::string(c.variables().vars[2].label), want) << "60 characters, then trimmed";
  EXPECT_EQ(std::string(c.variables().vars[2].name), want) << "the name follows the label";
  EXPECT_EQ(windows.ranges[2].first, 0.0f) << "letters change nothing";
  EXPECT_EQ(windows.ranges[2].second, 31.5f);
  EXPECT_EQ(windows.lastMode, 1);
  EXPECT_EQ(dlg.LineEdit1->text().toStdString(), "Depth [m]");
  dlg.PushButton2->click();
  EXPECT_STREQ(c.variables().vars[2].label, "Temperature [C]") << "Cancel restores the records";
  // The range went to the windows as soon as the other variable was chosen. Cancel puts back the
  // variable records only.
  EXPECT_EQ(windows.ranges[2].second, 31.5f) << "the window range stays";
  EXPECT_EQ(DlgParamBlock.result, 0);
}

// A null ptr2 means there are no windows to ask. The range fields are then blank and disabled, and
// the rest of the dialog works as usual.
TEST_F(VariableSettingsTest, WithoutWindowsNoRangeIsShown) {
  DlgParamBlock.ptr2 = nullptr;
  defvarsettingsDlg dlg;
  EXPECT_FALSE(dlg.LineEdit2->isEnabled());
  EXPECT_EQ(dlg.LineEdit2->text().toStdString(), "");
  dlg.SpinBox2->setValue(3);
  dlg.PushButton1->click();
  EXPECT_EQ(DlgParamBlock.result, 1);
  EXPECT_EQ(c.variables().vars[2].decimals, 3);
}

}  // namespace
}  // namespace qel
