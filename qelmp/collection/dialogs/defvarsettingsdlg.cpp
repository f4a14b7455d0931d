/*
 * Edits the labels, display ranges, print formats and positions of a collection's variables in
 * place, one variable at a time. updateControls shows the variable numbered variable_, and
 * extractControls writes the controls back when a variable is chosen or OK is pressed; a new
 * position is applied at once. Changes are counted in changes_, which decides the result on OK.
 * The constructor saves the definitions before any edit, so Cancel can copy them back.
 */
#include "qelmp/collection/dialogs/defvarsettingsdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/dialogs/field_text.h"
#include "qelmp/collection/dialogs/display_ranges.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

constexpr int kMaxDecimals = 4;
constexpr size_t kLabelLength = 60;

}  // namespace

defvarsettingsDlg::defvarsettingsDlg(QWidget* parent)
    : defvarsettings(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      ranges_(static_cast<DisplayRanges*>(DlgParamBlock.ptr2)),
      variable_(DlgParamBlock.index),
      viewMode_(DlgParamBlock.mode) {
  DlgParamBlock.result = 0;
  if (!collection_ || total() < 1) return;
  // An index outside the table is brought to the nearest variable, so 0 becomes 1.
  variable_ = std::clamp(variable_, 1, total());
  backup_.assign(collection_->variables().vars.begin() + 1, collection_->variables().vars.begin() + 1 + total());
  for (int v = 1; v <= total(); ++v)
    ComboBox1->addItem(platform::toQString(
        platform::cformat("%2d: %s", v, collection_->variables().vars[static_cast<size_t>(v)].plainLabel)));
  LineEdit2->setEnabled(ranges_ != nullptr);
  LineEdit3->setEnabled(ranges_ != nullptr);
  updateControls();
}

int defvarsettingsDlg::total() const {
  // Variables start at slot 1, so the highest usable number is one below the slot count.
  return collection_ ? std::min<int>(collection_->variables().varCount, kVariableSlots - 1) : 0;
}

VariableDef& defvarsettingsDlg::edited() {
  return collection_->variablesToWrite({}).vars[static_cast<size_t>(variable_)];
}

void defvarsettingsDlg::updateControls() {
  if (!collection_) return;
  ComboBox1->setCurrentIndex(variable_ - 1);
  updateCB2();
  const VariableDef& def = edited();
  LineEdit1->setText(platform::toQString(def.label));
  if (ranges_) {
    float min = 0.0f, max = 0.0f;
    ranges_->range(collection_->variables(), variable_, viewMode_, min, max);
    LineEdit2->setText(platform::toQString(platform::cformat("%g", min)));
    LineEdit3->setText(platform::toQString(platform::cformat("%g", max)));
  }
  SpinBox1->setValue(def.width);
  // Kept to detect a real choice: with 0 decimals a stored width of 4 shows as 6, and while the
  // box still says 6 the 4 stays.
  shownWidth_ = SpinBox1->value();
  SpinBox2->setValue(def.decimals);
}

void defvarsettingsDlg::updateCB2() {
  if (!collection_) return;
  atPosition_.assign(static_cast<size_t>(total() + 1), 0);
  for (int v = 1; v <= total(); ++v) {
    const int p = collection_->variables().vars[static_cast<size_t>(v)].position;
    // If two variables share a position, the later one is listed; a position without a variable
    // gets an entry with no label.
    if (p >= 1 && p <= total()) atPosition_[static_cast<size_t>(p)] = v;
  }
  ComboBox2->clear();
  for (int p = 1; p <= total(); ++p) {
    const int v = atPosition_[static_cast<size_t>(p)];
    ComboBox2->addItem(platform::toQString(
        platform::cformat("%2d: %s", p, v ? collection_->variables().vars[static_cast<size_t>(v)].plainLabel : "")));
  }
  ComboBox2->setCurrentIndex(edited().position - 1);
}

void defvarsettingsDlg::newVariable(int position) {
  if (!collection_ || position < 0 || position >= total()) return;
  // Must come before variable_ changes, since the controls still hold the values of the old
  // variable.
  extractControls();
  variable_ = position + 1;
  updateControls();
}

void defvarsettingsDlg::newPosition(int position) {
  if (!collection_) return;
  const int to = position + 1;
  const int from = edited().position;
  if (to == from || to < 1 || to > total()) return;
  // Moves the variables in between by one place: going from 4 to 2 turns 2 and 3 into 3 and 4,
  // going from 2 to 4 turns 3 and 4 into 2 and 3. The moved variable matches neither test and is
  // set after the loop.
  for (int v = 1; v <= total(); ++v) {
    int& p = collection_->variablesToWrite({}).vars[static_cast<size_t>(v)].position;
    if (to < from && p >= to && p < from) ++p;
    if (to > from && p > from && p <= to) --p;
  }
  edited().position = to;
  ++changes_;
  updateCB2();
}

void defvarsettingsDlg::extractControls() {
  if (!collection_) return;
  VariableDef& def = edited();
  const std::string label = cutAndTrimmed(platform::fromQString(LineEdit1->text()), kLabelLength);
  if (label != def.label) {
    std::snprintf(def.label, sizeof def.label, "%s", label.c_str());
    labelToVarName(def);
    ++changes_;
  }
  if (ranges_) {
    float min = 0.0f, max = 0.0f, typed = 0.0f;
    // Read once; the locals then carry a new minimum into the second setRange, so changing both
    // limits keeps both. A field that does not parse leaves its limit alone.
    ranges_->range(collection_->variables(), variable_, viewMode_, min, max);
    if (platform::parseFloat(platform::fromQString(LineEdit2->text()), typed) && typed != min) {
      min = typed;
      ++changes_;
      ++rangesApplied_;
      ranges_->setRange(collection_->variables(), variable_, viewMode_, min, max);
    }
    if (platform::parseFloat(platform::fromQString(LineEdit3->text()), typed) && typed != max) {
      max = typed;
      ++changes_;
      ++rangesApplied_;
      ranges_->setRange(collection_->variables(), variable_, viewMode_, min, max);
    }
  }
  // The spin box cannot show every stored width; one left as shown keeps it.
  int width = SpinBox1->value() == shownWidth_ ? def.width : SpinBox1->value();
  width = std::min(std::max(width, def.decimals + 3), def.decimals + 15);
  if (width != def.width) {
    def.width = width;
    ++changes_;
    SpinBox1->setValue(width);
  }
  const int decimals = std::min(SpinBox2->value(), kMaxDecimals);
  if (decimals != def.decimals) {
    def.decimals = decimals;
    ++changes_;
    SpinBox2->setValue(decimals);
  }
  // The bounds depend on the decimals, so they are applied again with the new number: width 6 lies
  // within 5 to 17 for 2 decimals, but after a change to 4 decimals it is raised to 7.
  const int bounded = std::clamp(def.width, def.decimals + 3, def.decimals + 15);
  if (bounded != def.width) {
    def.width = bounded;
    ++changes_;
    SpinBox1->setValue(bounded);
  }
  shownWidth_ = SpinBox1->value();
}

void defvarsettingsDlg::processOK() {
  // Takes in the variable on display, whose latest edits no newVariable call has stored yet.
  extractControls();
  DlgParamBlock.result = changes_ ? 1 : 0;
}

void defvarsettingsDlg::processCancel() {
  if (!collection_) return;
  std::copy(backup_.begin(), backup_.end(), collection_->variablesToWrite({}).vars.begin() + 1);
}

void defvarsettingsDlg::processHelp() { showDialogHelp("IDH_QEL_MANSCALE"); }

}  // namespace qel
