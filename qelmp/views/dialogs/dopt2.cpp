/*
 * Builds the display options form of a window with a Z variable and carries the user's choices
 * between its widgets and the view model. The dopt2 constructor lays out the widgets and connects
 * their signals to virtual slots, which dopt2Dlg overrides. The dopt2Dlg constructor loads the
 * stored settings, the slots keep the working plot mode in plotMode_, and processOK() writes the
 * choices to the model. The arrows and gridding property dialogs opened from here report back
 * through the shared DlgParamBlock.result, so that field is cleared before and after each of them.
 */
#include "qelmp/views/dialogs/dopt2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringLiteral>
#include <algorithm>
#include <tuple>

#include "platform/prompter.h"
#include "qelmp/views/dialogs/arrowproperties.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/doptproperties.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {
namespace {

// The plot modes of the point-type entries "Dots", "Numbers", "Arrows".
constexpr int kPointTypeModes[3] = {kPlotDots, kPlotNumbers, kPlotArrows};
constexpr int kDotPreviewColour = 1;

bool isGridded(int plotMode) { return plotMode == kPlotQuickGridding || plotMode == kPlotVGGridding; }

// Searches kPointTypeModes for the mode. A mode that is not in the table gives entry 0, "Dots", so
// the combo box has a valid selection whatever the window holds.
int pointTypeEntry(int plotMode) {
  for (int p = 0; p < 3; ++p)
    if (kPointTypeModes[p] == plotMode) return p;
  return 0;
}

// The defaults of "Default Settings".
constexpr int kDefaultMarkTenths = 3;
// In tenths, like the spin boxes: fromTenths() turns 16 into a stored symbol size of 1.6.
constexpr int kDefaultDotPlotSymbolTenths = 16;
constexpr int kDefaultScaleTenths = 20;

}  // namespace

dopt2::dopt2(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : GeneralOptionsForm(parent, flags) {
  initDialogForm(*this, name ? name : "dopt2", modal, 440, 420, "dopt2");
  addGeneralGroup(420, 120, 22, 32, 85, 110);
  CheckBox1 = formCheckBox(GroupBox1, "CheckBox1", "Mark Points", 220, 22, 190);
  TextLabel4 = formLabel(GroupBox1, "TextLabel4", "pt Size", 220, 54, 60);
  // The size and scale spin boxes count in tenths, so 1 to 99 stands for 0.1 to 9.9 here, and 1 to
  // 999 for scale lengths of 0.1 to 99.9. Only the dot size may go down to 0.
  SpinBox4 = formSpinBox(GroupBox1, "SpinBox4", 1, 99, 285, 54, 60);
  ComboBox4 = formComboBox(GroupBox1, "ComboBox4", 220, 86, 125);
  GroupBox2 = formGroupBox(this, "GroupBox2", "", 10, 135, 205, 150);
  RadioButton1 = formRadioButton(GroupBox2, "RadioButton1", "Original Data", 10, 15, 180);
  ComboBox5 = formComboBox(GroupBox2, "ComboBox5", 10, 45, 110);
  ComboBox5->addItems({QStringLiteral("Dots"), QStringLiteral("Numbers"), QStringLiteral("Arrows")});
  addPreviewFrame(GroupBox2, 130, 45);
  TextLabel5 = formLabel(GroupBox2, "TextLabel5", "Size", 10, 80, 40);
  SpinBox1 = formSpinBox(GroupBox2, "SpinBox1", 0, 99, 55, 80, 60);
  GroupBox3 = formGroupBox(this, "GroupBox3", "", 225, 135, 205, 150);
  RadioButton2 = formRadioButton(GroupBox3, "RadioButton2", "Quick Gridding", 10, 15, 185);
  RadioButton3 = formRadioButton(GroupBox3, "RadioButton3", "VG Gridding", 10, 40, 185);
  TextLabel6 = formLabel(GroupBox3, "TextLabel6", "X Scale-Length [perm.]", 10, 68, 125);
  SpinBox2 = formSpinBox(GroupBox3, "SpinBox2", 1, 999, 140, 68, 55);
  TextLabel7 = formLabel(GroupBox3, "TextLabel7", "Y Scale-Length [perm.]", 10, 94, 125);
  SpinBox3 = formSpinBox(GroupBox3, "SpinBox3", 1, 999, 140, 94, 55);
  PushButton5 = makeButton(GroupBox3, "PushButton5", "Properties", 55, 120);
  CheckBox2 = formCheckBox(this, "CheckBox2", "Apply to All Windows", 20, 295, 190);
  CheckBox3 = formCheckBox(this, "CheckBox3", "Draw Grid", 235, 295, 190);
  CheckBox5 = formCheckBox(this, "CheckBox5", "Draw Color Bar", 235, 320, 190);
  CheckBox4 = formCheckBox(this, "CheckBox4", "Automatic Axis Labels", 20, 320, 190);
  PushButton6 = makeButton(this, "PushButton6", "Default Settings", 20, 350, 130);
  PushButton7 = makeButton(this, "PushButton7", "Help", 330, 350);
  std::tie(PushButton9, PushButton8) = makeOkCancelButtons(this, {"PushButton9", 100}, {"PushButton8", 250}, 385);
  // Qt emits activated and clicked for user actions, not for setCurrentIndex() or setChecked(), so
  // loading settings or defaults does not run those slots. The valueChanged signal of a spin box
  // does follow setValue().
  connect(ComboBox1, &QComboBox::activated, this, &dopt2::newPalette);
  connect(RadioButton1, &QRadioButton::clicked, this, &dopt2::pmOriginal);
  connect(ComboBox5, &QComboBox::activated, this, &dopt2::pmOriginalType);
  connect(SpinBox1, &QSpinBox::valueChanged, this, &dopt2::processDotSize);
  connect(RadioButton2, &QRadioButton::clicked, this, &dopt2::pmQuick);
  connect(RadioButton3, &QRadioButton::clicked, this, &dopt2::pmVG);
  connect(PushButton5, &QPushButton::clicked, this, &dopt2::doProperties);
  connect(PushButton6, &QPushButton::clicked, this, &dopt2::setDefaults);
  connect(PushButton7, &QPushButton::clicked, this, &dopt2::processHelp);
}

// The connections above name these virtual slots, so a signal reaches the override in dopt2Dlg.
// The bodies here run only for a form without overrides and just log a warning.
void dopt2::doProperties() { qWarning("dopt2::doProperties(): Not implemented yet!"); }
void dopt2::pmOriginal() { qWarning("dopt2::pmOriginal(): Not implemented yet!"); }
void dopt2::pmOriginalType() { qWarning("dopt2::pmOriginalType(): Not implemented yet!"); }
void dopt2::pmQuick() { qWarning("dopt2::pmQuick(): Not implemented yet!"); }
void dopt2::pmVG() { qWarning("dopt2::pmVG(): Not implemented yet!"); }

// The base constructor has to run first, because generalControls() hands the widgets it made to
// common_. The slots use common_ in turn, so it must exist before any setValue() below.
dopt2Dlg::dopt2Dlg(ViewModel& model, QWidget* parent) : dopt2(parent), common_(model, generalControls()) {
  const WindowSettings& w = common_.window();
  const GriddingProperties& g = common_.model().griddingOf(common_.viewMode(), common_.windowNumber());
  // The old dots mode is worked on as mode 0, and processOK() stores 0 in its place.
  plotMode_ = w.plotMode == kPlotOldDots ? 0 : w.plotMode;
  const bool gridded = isGridded(plotMode_);
  common_.palette().addColourCombo(ComboBox4, 0, 15, 0);
  common_.showGeneral();
  common_.palette().selectColour(ComboBox4, g.markColor);
  SpinBox4->setValue(tenths(g.markSize));
  CheckBox1->setChecked(g.markDataPoints != 0);
  RadioButton1->setChecked(!gridded);
  // For a gridded window the combo box shows "Dots", which is then the mode pmOriginal() takes
  // when the user goes back to "Original Data".
  ComboBox5->setCurrentIndex(gridded ? 0 : pointTypeEntry(plotMode_));
  SpinBox1->setValue(tenths(w.symbolSize));
  RadioButton2->setChecked(plotMode_ == kPlotQuickGridding);
  RadioButton3->setChecked(plotMode_ == kPlotVGGridding);
  SpinBox2->setValue(tenths(w.xScaleLength));
  SpinBox3->setValue(tenths(w.yScaleLength));
  PushButton5->setEnabled(gridded);
  CheckBox5->setChecked(w.drawColorBar != 0);
  // A stored size of 0 equals the spin box's initial value, so setValue() emits no signal. This
  // call draws the preview in that case too.
  processDotSize();
}

void dopt2Dlg::newPalette() { common_.palette().paletteChosen(); }

void dopt2Dlg::choosePlotMode(int mode, QRadioButton* checked) {
  plotMode_ = mode;
  // Automatic exclusion is off for these buttons, so a click on the checked one unchecks it.
  // Setting all three puts the check back and clears the other two.
  for (QRadioButton* button : {RadioButton1, RadioButton2, RadioButton3}) button->setChecked(button == checked);
  PushButton5->setEnabled(isGridded(mode));
}

// The point type shown next to "Original Data" is the one the data get.
void dopt2Dlg::pmOriginal() { choosePlotMode(kPointTypeModes[std::max(ComboBox5->currentIndex(), 0)], RadioButton1); }

void dopt2Dlg::pmOriginalType() {
  const int entry = ComboBox5->currentIndex();
  // An empty selection has index -1 and must not reach the table. The mode is set before the
  // arrows dialog opens, so cancelling that dialog still leaves "Arrows" chosen.
  plotMode_ = entry >= 0 ? kPointTypeModes[entry] : 0;
  if (plotMode_ != kPlotArrows) return;
  // Cleared first, so that a 1 left from earlier is not read as a change of the arrows, and
  // cleared again afterwards, so that the arrows' answer does not stand as the result of this
  // dialog.
  DlgParamBlock.result = 0;
  arrowpropertiesDlg arrows(common_.model(), this);
  platform::prompter().runDialog(arrows);
  if (DlgParamBlock.result == 1) arrowsChanged_ = true;
  DlgParamBlock.result = 0;
}

void dopt2Dlg::pmQuick() { choosePlotMode(kPlotQuickGridding, RadioButton2); }

void dopt2Dlg::pmVG() { choosePlotMode(kPlotVGGridding, RadioButton3); }

void dopt2Dlg::doProperties() {
  DlgParamBlock.result = 0;
  // This dialog reads its window number, view mode, collection and palette folder from
  // DlgParamBlock as well, so those fields must still hold what this dialog was opened with.
  doptpropertiesDlg properties(common_.model(), this);
  platform::prompter().runDialog(properties);
  // The Properties dialog has already written to the model on its own OK, so its windows are
  // merged here, whatever this dialog's own OK later finds.
  common_.addChanged(properties.changedWindows());
  if (DlgParamBlock.result == 1) propertiesChanged_ = true;
  DlgParamBlock.result = 0;
}

void dopt2Dlg::processDotSize() { common_.showPreview(kDotPreviewColour, SpinBox1->value()); }

void dopt2Dlg::processHelp() { openHelpTopic("IDH_QEL_DISPOPT_DATAPLOT"); }

void dopt2Dlg::setDefaults() {
  CheckBox1->setChecked(true);
  SpinBox4->setValue(kDefaultMarkTenths);
  common_.palette().selectColour(ComboBox4, 0);
  ComboBox5->setCurrentIndex(0);
  choosePlotMode(0, RadioButton1);
  SpinBox1->setValue(kDefaultDotPlotSymbolTenths);
  SpinBox2->setValue(kDefaultScaleTenths);
  SpinBox3->setValue(kDefaultScaleTenths);
  CheckBox5->setChecked(true);
  common_.setGeneralDefaults();
}

void dopt2Dlg::processOK() {
  // The index is stored directly as the colour number. The contour colour combo of
  // doptpropertiesDlg differs: an entry ahead of colour 0 shifts its indices by one.
  const int markColor = ComboBox4->currentIndex();
  const int markPoints = CheckBox1->isChecked() ? 1 : 0;
  const float markSize = fromTenths(SpinBox4->value());
  const float symbolSize = fromTenths(SpinBox1->value());
  const float xScale = fromTenths(SpinBox2->value());
  const float yScale = fromTenths(SpinBox3->value());
  const int colourBar = CheckBox5->isChecked() ? 1 : 0;
  ViewModel& model = common_.model();
  const int mode = common_.viewMode();
  const int own = common_.windowNumber();
  // Run by common_.store() with a window's settings and its number. The return value counts
  // differences, so 0 means that nothing handled here changed. The calls are summed rather than
  // joined with ||, which would stop at the first difference and leave the later fields unstored.
  const auto style = [&](WindowSettings& w, int n, bool paletteChanged) {
    GriddingProperties& g = model.griddingOf(mode, n);
    // A new palette switches colour shading on; this alone adds nothing to the count.
    if (paletteChanged) g.colorShading = 1;
    int differences = storeIfDiffers(g.markColor, markColor);
    differences += storeIfDiffers(g.markSize, markSize);
    differences += storeIfDiffers(g.markDataPoints, markPoints);
    differences += storeIfDiffers(w.plotMode, plotMode_);
    differences += storeIfDiffers(w.symbolSize, symbolSize);
    differences += storeIfDiffers(w.xScaleLength, xScale);
    differences += storeIfDiffers(w.yScaleLength, yScale);
    differences += storeIfDiffers(w.drawColorBar, colourBar);
    // Changes made in the two sub-dialogs count once, and only for the window this dialog was
    // opened for, even when the choices go to other windows too.
    const bool subDialogChanged = n == own && (propertiesChanged_ || arrowsChanged_);
    return differences + (subDialogChanged ? 1 : 0);
  };
  // Only windows with a Z variable have these options.
  common_.store(style, [](const WindowSettings& w) { return w.zVar != 0; });
  // Reports a change made in a sub-dialog even when none of the fields compared above differs.
  if (propertiesChanged_ || arrowsChanged_) DlgParamBlock.result = 1;
}

}  // namespace qel
