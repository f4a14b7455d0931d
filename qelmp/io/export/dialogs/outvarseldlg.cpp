/*
 * Fills the form with the collection's variables and hands the choice back through DlgParamBlock.
 * The caller must set both pointers before constructing the dialog, as the constructor copies
 * them; OK then writes the flags and the count.
 */
#include "qelmp/io/export/dialogs/outvarseldlg.h"

#include <QListWidget>
#include <QWidget>
#include <algorithm>

#include "platform/latin1.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

outvarselDlg::outvarselDlg(QWidget* parent) : outvarsel(parent) {
  // Cleared first, so that Cancel leaves a count of 0 and no earlier dialog's result.
  DlgParamBlock.result = 0;
  collection_ = static_cast<RCollection*>(DlgParamBlock.ptr1);
  flags_ = static_cast<int32_t*>(DlgParamBlock.ptr2);
  ListBox1->clear();
  // The variable count stays 0 here, so OK touches neither list rows nor flags.
  if (!collection_) return;
  variables_ = std::clamp(collection_->variables().varCount, 0, kMaxVariables);
  const int stored = std::min(collection_->variables().storedVarCount, variables_);
  for (int v = 1; v <= variables_; ++v) {
    ListBox1->addItem(platform::toQString(collection_->variables().vars[v].label));
    // Stored variables start chosen, derived ones not, whatever the flags say.
    ListBox1->item(v - 1)->setSelected(v <= stored);
  }
}

void outvarselDlg::processOK() {
  int chosen = 0;
  for (int v = 1; v <= variables_; ++v) {
    // List rows count from 0 and variables from 1, so row 0 is variable 1.
    const bool on = ListBox1->item(v - 1)->isSelected();
    if (flags_) flags_[v] = on ? 1 : 0;
    if (on) ++chosen;
  }
  DlgParamBlock.result = flags_ ? chosen : 0;
}

void outvarselDlg::processAll() {
  for (int i = 0; i < ListBox1->count(); ++i) ListBox1->item(i)->setSelected(true);
}

void outvarselDlg::processInvert() {
  for (int i = 0; i < ListBox1->count(); ++i) ListBox1->item(i)->setSelected(!ListBox1->item(i)->isSelected());
}

}  // namespace qel
