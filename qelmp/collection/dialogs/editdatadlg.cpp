/*
 * Edits the values and quality flags of one variable directly in the station passed through
 * DlgParamBlock. The constructor lists the samples; a change of selection leads to
 * updateControls(), which copies the list selection into selected_, selectedCount_ and
 * lastSelected_ and refills the field, flag boxes and scope buttons. processOK() works from that
 * state and the controls, writes into the station's arrays and describes the change in edit_.
 * Nothing in the station changes before that, so Cancel has nothing to undo.
 */
#include "qelmp/collection/dialogs/editdatadlg.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "bromlet/constants.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

// Index k pairs this table with flagBoxes(), so both must keep the same order.
constexpr uint8_t kFlagOf[4] = {kFlagGood, kFlagUnknown, kFlagQuestionable, kFlagBad};

}  // namespace

editdataDlg::editdataDlg(QWidget* parent)
    : editdata(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      station_(static_cast<RStation*>(DlgParamBlock.ptr2)),
      variable_(DlgParamBlock.index) {
  DlgParamBlock.result = 0;
  edit_ = DataEditRecord{};
  edit_.variable = variable_;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  // On a bad parameter samples_ stays 0 and first_ stays -1: the list is empty and processOK()
  // reports no change.
  if (!collection_ || !station_ || variable_ < 1 || variable_ >= kStationVarSlots) return;
  samples_ = station_->count[1];
  // Sample i of the variable lies at first_ + i in the station's values and flags.
  first_ = station_->count[variable_] > 0 ? station_->start[variable_] : -1;
  decimals1_ = collection_->variables().vars[1].decimals;
  // One decimal more than the variable's own: 2 decimals give 3, so 12.34567 is shown as 12.346.
  decimalsV_ = collection_->variables().vars[static_cast<size_t>(variable_)].decimals + 1;
  selected_.assign(static_cast<size_t>(samples_), 0);
  for (int i = 0; i < samples_; ++i) {
    std::string line =
        platform::cformat("%g: ", bromlet::roundf(station_->getValue(1, i, bromlet::xmiss), decimals1_));
    // A missing value leaves the text after the colon empty, but the sample still gets its row,
    // since list rows are used as sample indices.
    const float v = value(i);
    if (v != bromlet::xmiss) line += platform::cformat("%g", shown(v));
    ListBox1->addItem(platform::toQString(line));
  }
  // A selection moved with the keyboard is the one edited, as one clicked.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &editdataDlg::selSamples);
  scopeCurrent();
}

float editdataDlg::value(int i) const {
  return first_ < 0 ? bromlet::xmiss : station_->values[static_cast<size_t>(first_ + i)];
}

// Call this only with first_ >= 0; unlike value() it has no fallback. updateControls() meets this
// because a value other than xmiss implies a block.
uint8_t& editdataDlg::flag(int i) { return station_->flags[static_cast<size_t>(first_ + i)]; }

double editdataDlg::shown(float v) const { return bromlet::roundf(v, decimalsV_); }

std::array<QCheckBox*, 4> editdataDlg::flagBoxes() const { return {CheckBox1, CheckBox2, CheckBox3, CheckBox4}; }

void editdataDlg::clearQF() {
  for (QCheckBox* b : flagBoxes()) b->setChecked(false);
}

void editdataDlg::clearScope() {
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) r->setChecked(false);
  LineEdit1->clear();
  LineEdit1->setEnabled(false);
  PushButton4->setEnabled(false);
  clearQF();
}

void editdataDlg::scopeCurrent() {
  ListBox1->clearSelection();
  // Without a collection, or with the cursor outside the list, no row is selected and the value
  // field and Delete stay disabled.
  const int current = collection_ ? collection_->currentStation().cursor().sample : -1;
  if (current >= 0 && current < ListBox1->count()) {
    ListBox1->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
  }
  // Needed when the selection ends up unchanged, as itemSelectionChanged is not emitted then.
  updateControls();
}

void editdataDlg::scopeProfile() {
  ListBox1->selectAll();
  updateControls();
}

void editdataDlg::selSamples() { updateControls(); }

void editdataDlg::updateControls() {
  // Clearing first drops a typed value or ticked flag that processOK() has not taken yet, so it
  // cannot be applied to the newly selected sample.
  clearScope();
  shownText_.clear();
  selectedCount_ = 0;
  lastSelected_ = -1;
  for (int i = 0; i < samples_; ++i) {
    selected_[static_cast<size_t>(i)] = ListBox1->item(i)->isSelected() ? 1 : 0;
    if (!selected_[static_cast<size_t>(i)]) continue;
    ++selectedCount_;
    lastSelected_ = i;
  }
  // Tested before the whole-profile case, so that the only sample of a one-sample station can
  // still be edited by value.
  if (selectedCount_ == 1) {
    // Keeps up to five preceding samples in view: sample 12 puts row 7 at the top, sample 3 puts
    // row 0 there.
    ListBox1->scrollToItem(ListBox1->item(std::max(lastSelected_ - 5, 0)), QAbstractItemView::PositionAtTop);
    LineEdit1->setEnabled(true);
    PushButton4->setEnabled(true);
    const float v = value(lastSelected_);
    // For a missing value the field stays empty but enabled, and no flag is ticked.
    if (v != bromlet::xmiss) {
      shownText_ = platform::toQString(platform::cformat("%g", shown(v)));
      LineEdit1->setText(shownText_);
      for (int k = 0; k < 4; ++k)
        if (flag(lastSelected_) == kFlagOf[k]) flagBoxes()[k]->setChecked(true);
    }
    const bool current = collection_ && lastSelected_ == collection_->currentStation().cursor().sample;
    (current ? RadioButton1 : RadioButton2)->setChecked(true);
  } else if (selectedCount_ == samples_ && samples_ > 0) {
    RadioButton3->setChecked(true);
  } else if (selectedCount_ > 1) {
    // With more than one sample selected no flag box is preset, so processOK() changes flags only
    // after the user ticks one.
    RadioButton2->setChecked(true);
  }
}

void editdataDlg::clickGood() {
  // The click has already toggled the box, so setting it again keeps it ticked when it is clicked
  // a second time.
  clearQF();
  CheckBox1->setChecked(true);
}

void editdataDlg::clickUnknown() {
  clearQF();
  CheckBox2->setChecked(true);
}

void editdataDlg::clickQuestionable() {
  clearQF();
  CheckBox3->setChecked(true);
}

void editdataDlg::clickBad() {
  clearQF();
  CheckBox4->setChecked(true);
}

void editdataDlg::processDelete() {
  const int answer =
      platform::prompter().ask(platform::MessageIcon::Question, platform::fromQString(windowTitle()),
                               "Really want to delete selected value(s)?", {"&Yes", "&No", "&Cancel"}, 0, 2);
  // Only the first button, Yes, goes on; the other answers leave the dialog open and the station
  // unchanged.
  if (answer != 0) return;
  // Makes processOK() delete instead of taking the field and flags. It is called directly, as
  // accept() alone would store nothing.
  deleteRequest_ = true;
  processOK();
  accept();
}

// A station without a block for the variable has no value to change: a
// value typed there, a flag or a deletion changes nothing.
void editdataDlg::processOK() {
  int changes = 0;
  if (first_ >= 0) {
    if (selectedCount_ == 1) {
      // The old value and flag must be recorded before the writes below. With several samples
      // selected they keep the defaults of DataEditRecord.
      edit_.sample = lastSelected_;
      edit_.oldValue = value(lastSelected_);
      edit_.oldFlag = flag(lastSelected_);
    }
    if (deleteRequest_) {
      for (int i = 0; i < samples_; ++i) {
        // Samples already missing are not counted, so deleting only such samples gives result 0.
        // The flags of deleted values are left as they are.
        if (!selected_[static_cast<size_t>(i)] || value(i) == bromlet::xmiss) continue;
        station_->values[static_cast<size_t>(first_ + i)] = bromlet::xmiss;
        ++changes;
      }
      edit_.kind = 1;
      edit_.newValue = bromlet::xmiss;
    } else {
      // The first ticked box is applied to all selected samples. A flag and a typed value can both
      // be taken by one OK.
      for (int k = 0; k < 4 && selectedCount_ >= 1; ++k) {
        if (!flagBoxes()[k]->isChecked()) continue;
        for (int i = 0; i < samples_; ++i) {
          if (!selected_[static_cast<size_t>(i)] || flag(i) == kFlagOf[k]) continue;
          flag(i) = kFlagOf[k];
          ++changes;
        }
        edit_.kind = 2;
        edit_.newFlag = kFlagOf[k];
        break;
      }
      // The field shows the value rounded: left as shown, it changes nothing.
      float typed = 0.0f;
      const QString text = LineEdit1->text().trimmed();
      if (selectedCount_ == 1 && text != shownText_ && platform::parseFloat(platform::fromQString(text), typed)) {
        const float old = value(lastSelected_);
        double d = static_cast<double>(typed) - old;
        // The change is measured relative to a nonzero old value: 20 retyped as 20.00001 differs
        // by about 5e-7 and is not stored, while 20.1 differs by 0.005 and is. For an old value of
        // 0 the difference itself is compared.
        if (old != 0.0f) d /= old;
        if (std::fabs(d) > 1.0e-6) {
          station_->values[static_cast<size_t>(first_ + lastSelected_)] = typed;
          // Replaces the kind 2 a ticked flag may have set; newFlag stays recorded beside the new
          // value.
          edit_.kind = 1;
          edit_.newValue = typed;
          ++changes;
        }
      }
    }
  }
  // kind is set above even when nothing was written, for instance when the ticked box is the flag
  // the sample already has.
  if (!changes) edit_.kind = 0;
  DlgParamBlock.result = changes ? 1 : 0;
}

void editdataDlg::processHelp() { showDialogHelp("IDH_QEL_EDIT"); }

}  // namespace qel
