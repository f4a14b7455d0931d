/*
 * Runs the two modal dialogs of the netCDF emulation set-up through the prompter and hands them
 * their input in the shared DlgParamBlock. Each method fills the block before it constructs the
 * dialog and clears ptr2 once the dialog has closed, so that no pointer to the caller's list or
 * source stays behind in that field.
 */
#include "qelmp/collection/dialogs/netcdf_emulation_dialogs.h"

#include <QDialog>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/prompter.h"
#include "qelmp/collection/dialogs/ncemulation.h"
#include "qelmp/collection/dialogs/ncsourcedlg.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

int NetCdfEmulationWindows::chooseEmulationSource(RCollection& collection, const std::vector<std::string>& offered,
                                                  std::string& chosenBase) {
  chosenBase.clear();
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.ptr2 = const_cast<std::vector<std::string>*>(&offered);
  ncsourceDlg dialog(parent_);
  platform::prompter().runDialog(dialog);
  DlgParamBlock.ptr2 = nullptr;
  if (!DlgParamBlock.result) return 0;
  // Only index 1 comes with a base name in text2; after any other accepted choice chosenBase stays
  // empty.
  if (DlgParamBlock.index == 1) chosenBase = DlgParamBlock.text2;
  return 1;
}

bool NetCdfEmulationWindows::defineEmulation(RCollection& collection, NetCdfCollection& source) {
  DlgParamBlock.ptr1 = &collection;
  DlgParamBlock.ptr2 = &source;
  DlgParamBlock.setText3("IDH_USENETCDFFILES");
  ncemulation wizard(parent_);
  const bool accepted = platform::prompter().runDialog(wizard) == QDialog::Accepted;
  DlgParamBlock.ptr2 = nullptr;
  return accepted;
}

}  // namespace qel
