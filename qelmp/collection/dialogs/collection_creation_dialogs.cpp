/*
 * Fills DlgParamBlock, runs a dialog through the prompter and reads back what it left there.
 * chooseVariableSource yields a source code; defineVariables copies the edited records into the
 * collection only after OK.
 */
#include "qelmp/collection/dialogs/collection_creation_dialogs.h"

#include <QWidget>
#include <string>

#include "platform/prompter.h"
#include "qelmp/collection/dialogs/colvardefdlg.h"
#include "qelmp/collection/dialogs/colvarsrcdlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

int CollectionCreationWindows::chooseVariableSource(const std::string& caption) {
  // The dialog's constructor reads the caption and sets index to -1, so the caption goes in first
  // and a cancelled dialog returns -1.
  DlgParamBlock.setCaption(caption);
  colvarsrcDlg dialog(parent_);
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.index;
}

bool CollectionCreationWindows::defineVariables(RCollection& collection) {
  DlgParamBlock.setText3("IDH_QELADDVARS");
  DlgParamBlock.ptr1 = &collection;
  colvardefDlg dialog(parent_);
  platform::prompter().runDialog(dialog);
  if (!DlgParamBlock.result) return false;
  const int n = dialog.count();
  VariableSet& variables = collection.variablesToWrite({});
  // Record 0 is unused on both sides, so record v goes to slot v.
  for (int v = 1; v <= n; ++v) {
    variables.vars[static_cast<size_t>(v)] = dialog.variables()[static_cast<size_t>(v)];
    variables.vars[static_cast<size_t>(v)].param = 0;  // a new collection has no earlier positions
  }
  variables.storedVarCount = n;
  return true;
}

}  // namespace qel
