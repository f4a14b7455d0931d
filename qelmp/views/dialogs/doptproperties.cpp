/*
 * Edits the gridding switches and contour levels of a window. The doptpropertiesDlg constructor
 * copies the stored levels into levels_, and adding or deleting works on that copy and sets
 * changed_. After an edit updateAlready() rebuilds the list box from levels_, and updateNew() then
 * fills the entry fields from the selection. processOK() writes the switches and the whole list to
 * the target windows and reports through DlgParamBlock.result.
 */
#include "qelmp/views/dialogs/doptproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QString>
#include <QStringLiteral>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bromlet/autoscale.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/combo_fillers.h"
#include "qelmp/draw/curves.h"
#include "qelmp/views/dialogs/display_option_protocol.h"
#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/views/dialogs/palette_controls.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/z_variable.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {
namespace {

constexpr float kSameLevel = 1.0e-5f;
constexpr double kMostLevelSteps = 1.0e6;

}  // namespace

doptproperties::doptproperties(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "doptproperties", modal, 421, 456, "doptproperties");
  GroupBox1 = formGroupBox(this, "GroupBox1", "General", 10, 10, 401, 85);
  CheckBox3 = formCheckBox(GroupBox1, "CheckBox3", "Hide Bad Estimates", 10, 22, 180);
  CheckBox4 = formCheckBox(GroupBox1, "CheckBox4", "Do Color Shading", 10, 52, 180);
  CheckBox5 = formCheckBox(GroupBox1, "CheckBox5", "Exclude Outliers", 200, 22, 190);
  TextLabel1 = formLabel(GroupBox1, "TextLabel1", "Error Limit", 200, 52, 80);
  LineEdit5 = formLineEdit(GroupBox1, "LineEdit5", 290, 52, 100);
  GroupBox2 = formGroupBox(this, "GroupBox2", "Contour Lines", 10, 100, 401, 290);
  CheckBox2 = formCheckBox(GroupBox2, "CheckBox2", "Do Contour Lines", 10, 22, 200);
  GroupBox3 = formGroupBox(GroupBox2, "GroupBox3", "Already Defined", 10, 50, 130, 230);
  ListBox1 = formListBox(GroupBox3, "ListBox1", 10, 22, 110, 200, true);
  PushButton4 = makeButton(GroupBox2, "PushButton4", "<<", 148, 120, 40);
  PushButton3 = makeButton(GroupBox2, "PushButton3", ">>", 148, 160, 40);
  GroupBox4 = formGroupBox(GroupBox2, "GroupBox4", "New", 196, 50, 195, 230);
  TextLabel2 = formLabel(GroupBox4, "TextLabel2", "Start", 10, 22, 70);
  LineEdit2 = formLineEdit(GroupBox4, "LineEdit2", 85, 22, 100);
  TextLabel3 = formLabel(GroupBox4, "TextLabel3", "Increment", 10, 50, 70);
  LineEdit3 = formLineEdit(GroupBox4, "LineEdit3", 85, 50, 100);
  TextLabel4 = formLabel(GroupBox4, "TextLabel4", "End", 10, 78, 70);
  LineEdit4 = formLineEdit(GroupBox4, "LineEdit4", 85, 78, 100);
  ComboBox1 = formComboBox(GroupBox4, "ComboBox1", 10, 108, 175);
  ComboBox2 = formComboBox(GroupBox4, "ComboBox2", 10, 136, 175);
  ComboBox3 = formComboBox(GroupBox4, "ComboBox3", 10, 164, 85);
  ComboBox4 = formComboBox(GroupBox4, "ComboBox4", 100, 164, 85);
  TextLabel5 = formLabel(GroupBox4, "TextLabel5", "Label Size [pt]", 10, 194, 110);
  SpinBox1 = formSpinBox(GroupBox4, "SpinBox1", 0, 50, 125, 194, 60);
  CheckBox1 = formCheckBox(this, "CheckBox1", "Apply to All Windows", 20, 395, 200);
  PushButton5 = makeButton(this, "PushButton5", "Help", 320, 395);
  PushButton1 = makeOkButton(this, "PushButton1", 90, 422);
  PushButton2 = makeButton(this, "PushButton2", "Cancel", 240, 422);
  // A click on a row that is already selected changes no selection, so itemClicked is connected
  // too and refills the entry fields after the user has typed over them.
  connect(ListBox1, &QListWidget::itemClicked, this, &doptproperties::lbAlready);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &doptproperties::lbAlready);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &doptproperties::processDelete);
  connect(PushButton4, &QPushButton::clicked, this, &doptproperties::processAdd);
  connect(PushButton3, &QPushButton::clicked, this, &doptproperties::processDelete);
  connect(PushButton5, &QPushButton::clicked, this, &doptproperties::processHelp);
  // Qt calls the slots of a signal in the order they were connected, so processOK() has stored
  // everything and set the result before accept() closes the dialog.
  connect(PushButton1, &QPushButton::clicked, this, &doptproperties::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &doptproperties::processCancel);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void doptproperties::lbAlready() { qWarning("doptproperties::lbAlready(): Not implemented yet!"); }
void doptproperties::processAdd() { qWarning("doptproperties::processAdd(): Not implemented yet!"); }
void doptproperties::processCancel() { qWarning("doptproperties::processCancel(): Not implemented yet!"); }
void doptproperties::processDelete() { qWarning("doptproperties::processDelete(): Not implemented yet!"); }
void doptproperties::processHelp() { qWarning("doptproperties::processHelp(): Not implemented yet!"); }
void doptproperties::processOK() { qWarning("doptproperties::processOK(): Not implemented yet!"); }

// DlgParamBlock.window counts from 1, index_ from 0, and the model's accessors take the number
// from 1 again, hence index_ + 1. The initializers of window_ and gridding_ use model_, index_ and
// viewMode_, which therefore have to be declared before them. Both pointers lead into the model
// and must stay valid as long as the dialog is open.
doptpropertiesDlg::doptpropertiesDlg(ViewModel& model, QWidget* parent)
    : doptproperties(parent),
      model_(model),
      index_(DlgParamBlock.window - 1),
      viewMode_(DlgParamBlock.mode),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      window_(&model_.window(viewMode_, index_ + 1)),
      gridding_(&model_.griddingOf(viewMode_, index_ + 1)) {
  setWindowTitle(QString::fromStdString(
      platform::cformat("Properties Window %d - %s", index_ + 1,
                        windowZVariable(collection_->variables(), viewMode_, window_->zVar).name)));
  const ContourLevelDef* stored = model_.levelsOf(viewMode_, index_ + 1);
  // The clamp keeps a negative or too large stored count from reading outside the level array.
  levels_.assign(stored, stored + std::clamp(gridding_->levelCount, 0, kMaxContourLevels));
  CheckBox1->setChecked(false);
  CheckBox2->setChecked(gridding_->contourLines != 0);
  CheckBox3->setChecked(gridding_->hideBadEstimates != 0);
  CheckBox4->setChecked(gridding_->colorShading != 0);
  CheckBox5->setChecked(gridding_->excludeOutliers != 0);
  LineEdit5->setText(gText(gridding_->errorLimit));
  // With the box unchecked and disabled, processOK() stores 0 for the exclusion as well.
  if (window_->plotMode != kPlotVGGridding) {
    gridding_->excludeOutliers = 0;
    CheckBox5->setChecked(false);
    CheckBox5->setEnabled(false);
  }
  const std::string palette = paletteFileIn(DlgParamBlock.text2, window_->palette);
  // Entry 0 is "automatic" and is stored as colour -1, so colour c has index c + 1: colour 5 is
  // entry 6. updateNew() adds this 1 and processAdd() takes it off.
  fillColorCombo(ComboBox4, palette.c_str(), 0, 31, 0, 1, 0, 0);
  fillLineStyleCombo(ComboBox2, 0, 0);
  fillLineWidthCombo(ComboBox1, 0, 0);
  ComboBox3->addItems({QStringLiteral("No Labels"), QStringLiteral("Labels")});
  ComboBox3->setCurrentIndex(1);
  updateAlready();
}

void doptpropertiesDlg::updateAlready() {
  PushButton3->setEnabled(false);
  {
    // clear() can emit itemSelectionChanged, which would run updateNew() while the rows and
    // levels_ do not match.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    // Row i shows levels_[i]. updateNew() and processDelete() use the row as an index, so the list
    // box must not be sorted or filtered on its own.
    for (const ContourLevelDef& level : levels_) ListBox1->addItem(gText(level.level));
  }
  if (levels_.empty()) CheckBox2->setChecked(false);
  updateNew();
}

void doptpropertiesDlg::updateNew() {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  PushButton3->setEnabled(!selected.isEmpty());
  // A single selected level is offered for editing: Start and End both get its value and Increment
  // gets 1, so processAdd() makes one step, (v - v) / 1 + 1, and replaces that level. With no row
  // or several rows selected, the fields get a range and default attributes for new levels.
  if (selected.size() == 1) {
    const ContourLevelDef& level = levels_[static_cast<size_t>(ListBox1->row(selected.front()))];
    LineEdit2->setText(gText(level.level));
    LineEdit4->setText(gText(level.level));
    LineEdit3->setText(QStringLiteral("1"));
    ComboBox1->setCurrentIndex(level.lineWidth);
    ComboBox2->setCurrentIndex(level.lineStyle);
    ComboBox3->setCurrentIndex(level.labelsPerPath);
    ComboBox4->setCurrentIndex(level.lineColour + 1);
    SpinBox1->setValue(level.labelSize);
    return;
  }
  float low = 0, high = 0, start = 0, minor = 0, major = 0;
  // The range of the window's Z axis gives Start and End, and the minor step becomes the
  // increment.
  bromlet::AutoScale(window_->zMin, window_->zMax, &low, &high, &start, &minor, &major);
  LineEdit2->setText(gText(low));
  LineEdit4->setText(gText(high));
  LineEdit3->setText(gText(minor));
  ComboBox1->setCurrentIndex(0);
  ComboBox2->setCurrentIndex(0);
  ComboBox3->setCurrentIndex(1);
  ComboBox4->setCurrentIndex(1);
  SpinBox1->setValue(static_cast<int>(0.8 * DfltFontSize(window_->xLengthCm, window_->yLengthCm)));
}

void doptpropertiesDlg::lbAlready() { updateNew(); }

// Replaces the first listed level that matches the value, or else appends a new one. The search
// comes before the size check, so a full list still accepts changes to its levels but silently
// drops new ones.
void doptpropertiesDlg::writeLevel(float value, const ContourLevelDef& attributes) {
  ContourLevelDef level = attributes;
  level.level = value;
  for (ContourLevelDef& listed : levels_)
    if (std::fabs(listed.level - value) < kSameLevel) {
      listed = level;
      changed_ = true;
      return;
    }
  if (static_cast<int>(levels_.size()) >= kMaxContourLevels) return;
  levels_.push_back(level);
  changed_ = true;
}

void doptpropertiesDlg::processAdd() {
  float start = 1.0f, increment = 1.0f, end = 0.0f;
  // An unreadable field gets a fixed value. If all three are unreadable, 1, 1 and 0 give a
  // quotient of -1 and so 0 steps, and nothing is added.
  if (!readFloat(LineEdit2, start)) start = 1.0f;
  if (!readFloat(LineEdit3, increment)) increment = 1.0f;
  if (!readFloat(LineEdit4, end)) end = 0.0f;
  ContourLevelDef attributes;
  attributes.lineColour = ComboBox4->currentIndex() - 1;
  attributes.lineStyle = ComboBox2->currentIndex();
  attributes.lineWidth = ComboBox1->currentIndex();
  attributes.labelsPerPath = ComboBox3->currentIndex();
  attributes.labelColour = attributes.lineColour;
  attributes.labelSize = SpinBox1->value();
  attributes.labelFill = 0;
  // From 0 to 10 by 2.5 the quotient is 4, which makes 5 levels with both ends included. A falling
  // range works with a negative increment: 10 to 0 by -5 gives 3. An increment of 0 gives infinity
  // or NaN and ends here.
  const float quotient = (end - start) / increment;
  if (!std::isfinite(quotient)) return;
  // A step count in the billions would hang the dialog; a million steps
  // reach far beyond the 50 levels a list holds.
  const double steps = std::trunc(static_cast<double>(quotient)) + 1.0;
  if (steps <= 0.0) return;
  // The limit is applied while the count is still a double, because converting a value beyond the
  // range of int is undefined.
  const int n = static_cast<int>(std::min(steps, kMostLevelSteps));
  for (int i = 0; i < n; ++i) {
    // Each value is computed from the start, so rounding errors do not build up from step to step.
    const float v = start + static_cast<float>(i) * increment;
    writeLevel(static_cast<float>(bromlet::roundf(v, 6)), attributes);
  }
  CheckBox2->setChecked(true);
  updateAlready();
}

void doptpropertiesDlg::processDelete() {
  bool removed = false;
  // Goes from the last row to the first, because an erase moves the later levels down. With rows 1
  // and 3 selected, erasing 3 first leaves level 1 in its place. The list box itself stays as it
  // is until updateAlready().
  for (int row = static_cast<int>(levels_.size()) - 1; row >= 0; --row) {
    QListWidgetItem* item = ListBox1->item(row);
    if (!item || !item->isSelected()) continue;
    levels_.erase(levels_.begin() + row);
    removed = true;
  }
  if (!removed) return;
  changed_ = true;
  updateAlready();
}

// Nothing to undo for the levels, as the edits are in levels_ only. The result is not written, so
// the 0 that dopt2Dlg::doProperties() set beforehand remains and means no change.
void doptpropertiesDlg::processCancel() {}

void doptpropertiesDlg::processHelp() { openHelpTopic("IDH_QEL_DISPOPT_PROPERTIES"); }

void doptpropertiesDlg::processOK() {
  // Starts from the stored limit, which readFloat() leaves alone if the text is not a number.
  float errorLimit = gridding_->errorLimit;
  readFloat(LineEdit5, errorLimit);
  const int hideBad = CheckBox3->isChecked() ? 1 : 0;
  const int shading = CheckBox4->isChecked() ? 1 : 0;
  const int outliers = CheckBox5->isChecked() ? 1 : 0;
  const int contours = CheckBox2->isChecked() ? 1 : 0;
  const bool all = CheckBox1->isChecked();
  const int changed = updateTargetWindows(model_, viewMode_, index_, all, changedWindows_, [&](WindowSettings&, int n) {
    GriddingProperties& g = model_.griddingOf(viewMode_, n);
    int differences = storeIfDiffers(g.hideBadEstimates, hideBad);
    differences += storeIfDiffers(g.excludeOutliers, outliers);
    differences += storeIfDiffers(g.colorShading, shading);
    differences += storeIfDiffers(g.contourLines, contours);
    g.levelCount = static_cast<int32_t>(levels_.size());
    // The constructor's clamp and the check in writeLevel() keep levels_ within kMaxContourLevels,
    // so the copy never writes more entries than that.
    std::copy(levels_.begin(), levels_.end(), model_.levelsOf(viewMode_, n));
    differences += storeIfDiffers(g.errorLimit, errorLimit);
    return differences + (changed_ ? 1 : 0);
  });
  // An edit of the level list is enough for a result of 1, even if no switch or limit differs.
  DlgParamBlock.result = changed_ || changed != 0 ? 1 : 0;
}

}  // namespace qel
