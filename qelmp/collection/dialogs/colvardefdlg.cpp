/*
 * Edits a private copy of the collection's variable records and reports OK or Cancel through
 * DlgParamBlock.result. After a change to the records the slots rebuild the list, then refresh the
 * selection buttons and the Add button, in that order. current_ and editing_ are list rows counted
 * from 0 while the records count from 1, so row r belongs to record r + 1; -1 means no row.
 */
#include "qelmp/collection/dialogs/colvardefdlg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <string>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {

colvardefDlg::colvardefDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : colvardef(parent, name, modal, flags) {
  const auto* collection = static_cast<const RCollection*>(DlgParamBlock.ptr1);
  vars_.resize(1);
  if (collection) {
    const int n = std::clamp(collection->variables().storedVarCount, 0, kMaxVariables);
    // Record 0 is copied too, so that count(), the size less one, comes out right: with n = 3 four
    // records are copied and count() is 3.
    vars_.assign(collection->variables().vars.begin(), collection->variables().vars.begin() + n + 1);
    for (int v = 1; v <= n; ++v) vars_[static_cast<size_t>(v)].param = v;
    const std::string caption = platform::cformat("Define Variables for %s", collection->paths.name.c_str());
    setWindowTitle(platform::toQString(caption));
    DlgParamBlock.setCaption(caption);
  }
  updateControls();
  processListBox();
  processEditLine();
  // The result stays 0 unless processOK runs, so closing the window counts as a cancel.
  DlgParamBlock.result = 0;
}

void colvardefDlg::updateControls() {
  // Signals are held back so that processListBox cannot overwrite current_ while the list is
  // rebuilt; the row is then restored from it, and the callers run processListBox themselves.
  const QSignalBlocker quiet(ListBox1);
  ListBox1->clear();
  for (int v = 1; v <= count(); ++v) ListBox1->addItem(platform::toQString(vars_[static_cast<size_t>(v)].label));
  if (current_ >= 0 && current_ < ListBox1->count()) ListBox1->setCurrentRow(current_);
}

void colvardefDlg::endEdit() {
  editing_ = -1;
  PushButton1->setText("Add");
  LineEdit1->clear();
}

void colvardefDlg::processListBox() {
  current_ = chosenRow(*ListBox1);
  const bool selected = current_ >= 0;
  PushButton2->setEnabled(selected && current_ > 0);
  PushButton3->setEnabled(selected && current_ < count() - 1);
  PushButton4->setEnabled(selected);
  PushButton5->setEnabled(selected);
  // Selecting another row abandons the edit, so that Update cannot change a variable that is no
  // longer selected.
  if (editing_ >= 0 && current_ != editing_) {
    endEdit();
    PushButton1->setEnabled(false);
  }
}

void colvardefDlg::processEditLine() {
  PushButton1->setEnabled(!LineEdit1->text().isEmpty() && count() < kMaxVariables);
}

void colvardefDlg::processAdd() {
  const std::string label = platform::fromQString(LineEdit1->text());
  if (label.empty()) return;
  // An edited record gets the new label but keeps its width and decimals; otherwise a record with
  // width 8 and 2 decimals is appended.
  if (editing_ >= 0 && editing_ < count()) {
    VariableDef& r = vars_[static_cast<size_t>(editing_) + 1];
    setVariableLabel(r, label, r.width, r.decimals);
  } else if (count() < kMaxVariables) {
    VariableDef added;
    setVariableLabel(added, label, 8, 2);
    added.kind = -1;
    added.param = 0;
    vars_.push_back(added);
  }
  endEdit();
  updateControls();
  processListBox();
  processEditLine();
}

void colvardefDlg::processEdit() {
  if (current_ < 0 || current_ >= count()) return;
  editing_ = current_;
  LineEdit1->setText(platform::toQString(vars_[static_cast<size_t>(current_) + 1].label));
  PushButton1->setText("Update");
}

void colvardefDlg::processDelete() {
  if (current_ < 0 || current_ >= count()) return;
  // The extra 1 skips record 0. Deleting the last of 3 rows, row 2, moves the selection to row 1;
  // deleting the only row leaves it at -1.
  vars_.erase(vars_.begin() + current_ + 1);
  current_ = std::min(current_, count() - 1);
  updateControls();
  processListBox();
  processEditLine();
}

void colvardefDlg::moveSelected(int by) {
  const int other = current_ + by;
  if (current_ < 0 || other < 0 || current_ >= count() || other >= count()) return;
  std::swap(vars_[static_cast<size_t>(current_) + 1], vars_[static_cast<size_t>(other) + 1]);
  current_ = other;
  updateControls();
  processListBox();
  processEditLine();
}

void colvardefDlg::processUp() { moveSelected(-1); }
void colvardefDlg::processDown() { moveSelected(1); }

void colvardefDlg::processHelp() { showDialogHelp("IDH_QELADDVARS"); }

// The list is the dialog's own: cancelling leaves nothing to put back.
void colvardefDlg::processCancel() { DlgParamBlock.result = 0; }

void colvardefDlg::processOK() { DlgParamBlock.result = 1; }

}  // namespace qel
