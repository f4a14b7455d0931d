/*
 * Offers the built-in derived variables in one list and shows the collection's derived variables
 * in the other. An addition hands the chosen row to addDerivedVariable, which asks for what the
 * kind needs; a deletion goes to the collection itself. Both then rebuild the second list from the
 * collection and disable the two buttons until a row is chosen again.
 */
#include "qelmp/collection/dialogs/defdrvvar.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/add_derived_variable.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {

defdrvvar::defdrvvar(QWidget* parent) : ListPanesForm(parent) {
  initDialogForm(*this, "defdrvvar", true, 501, 352, "Derived Variables");
  makePanes(true, 235, 256, 95);
}

defdrvvarDlg::defdrvvarDlg(QWidget* parent)
    : defdrvvar(parent), collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)) {
  DlgParamBlock.result = 0;
  // Entries keep the table's order, so a row of Choices is the index that addDerivedVariable
  // expects.
  for (const DerivedVarChoice& choice : DerivedVarChoices) Choices->addItem(platform::toQString(choice.label));
  updateControls();
}

void defdrvvarDlg::updateControls() {
  Choices->clearSelection();
  Choices->setCurrentRow(-1);
  Defined->clear();
  // Derived variables follow the stored ones: with storedVarCount 10 and varCount 12, rows 0 and 1
  // show variables 11 and 12.
  for (int v = collection_ ? collection_->variables().storedVarCount + 1 : 1;
       collection_ && v <= std::min(collection_->variables().varCount, kMaxVariables); ++v)
    Defined->addItem(platform::toQString(collection_->variables().vars[static_cast<size_t>(v)].plainLabel));
  Defined->setCurrentRow(-1);
  AddButton->setEnabled(false);
  DeleteButton->setEnabled(false);
}

void defdrvvarDlg::processLBChoices() { AddButton->setEnabled(chosenRow(*Choices) >= 0); }

void defdrvvarDlg::processLBDefined() { DeleteButton->setEnabled(chosenRow(*Defined) >= 0); }

void defdrvvarDlg::processAdd() {
  index_ = chosenRow(*Choices);
  if (index_ < 0 || !collection_) return;
  if (collection_->variables().varCount < kMaxVariables) {
    addDerivedVariable(*collection_, index_);
    changed_ = true;
    updateControls();
  } else {
    platform::showMessage(platform::MessageIcon::Information, "Could not add derived variable ...",
                          "Maximum number of variables reached!");
  }
}

void defdrvvarDlg::processDelete() {
  index_ = chosenRow(*Defined);
  if (index_ < 0 || !collection_) return;
  // Passes the position among the derived variables counted from 1, not the variable number: row 0
  // gives 1.
  collection_->deleteDerivedVariable(index_ + 1);
  changed_ = true;
  updateControls();
}

void defdrvvarDlg::processHelp() { openHelpTopic("IDH_QEL_DEFDERIVED_OVERVIEW"); }

void defdrvvarDlg::processOK() { DlgParamBlock.result = changed_ ? 1 : 0; }

}  // namespace qel
