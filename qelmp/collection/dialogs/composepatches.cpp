/*
 * Edits the collection's array of patch definitions in place, with DlgParamBlock.index as the live
 * count of used entries. Entries 0 to index - 1 are the ones listed in Defined; processAdd writes
 * the next one and processDelete closes the gap it makes. processOK passes the final count to
 * relinkPatchVariables if something has changed.
 */
#include "qelmp/collection/dialogs/composepatches.h"

#include <QListWidget>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/latin1.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/patch_files.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"
#include "qelmp/widgets/smalldialogs/list_choice.h"

namespace qel {

composepatches::composepatches(QWidget* parent) : ListPanesForm(parent) {
  initDialogForm(*this, "composepatches", true, 493, 352, "Compose Patches");
  makePanes(false, 230, 253, 90);
}

composepatchesDlg::composepatchesDlg(QWidget* parent)
    : composepatches(parent),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      def_(static_cast<VariableDef*>(DlgParamBlock.ptr2)),
      files_(static_cast<const std::vector<std::string>*>(DlgParamBlock.ptr3)) {
  DlgParamBlock.result = 0;
  // The count bounds loops and indexes a fixed array, so a value out of range is first brought
  // into 0 to kPatchSlots.
  DlgParamBlock.index = std::clamp(DlgParamBlock.index, 0, kPatchSlots);
  for (size_t i = 0; files_ && i < files_->size(); ++i) Choices->addItem(platform::toQString((*files_)[i]));
  updateControls();
}

void composepatchesDlg::updateControls() {
  Defined->clear();
  for (int p = 0; collection_ && p < DlgParamBlock.index; ++p)
    Defined->addItem(platform::toQString(collection_->patches.entries[static_cast<size_t>(p)].fileName));
}

void composepatchesDlg::processAdd() {
  const int c = chosenRow(*Choices);
  const int n = DlgParamBlock.index;
  if (c < 0 || !collection_ || !files_ || n >= kPatchSlots) return;
  PatchDefinition& patch = collection_->patches.entries[static_cast<size_t>(n)];
  const std::string& name = (*files_)[static_cast<size_t>(c)];
  std::memset(patch.fileName, 0, sizeof patch.fileName);
  // At most size - 1 bytes go into the zeroed field, which keeps the terminating null.
  std::memcpy(patch.fileName, name.data(), std::min(name.size(), sizeof patch.fileName - 1));
  // The count grows only after the file has been read, so an entry that failed stays outside the
  // list and the next addition overwrites it.
  if (readPatchFile(collection_->paths, patch) != 0) return;
  DlgParamBlock.index = n + 1;
  changed_ = true;
  updateControls();
}

void composepatchesDlg::processDelete() {
  const int d = chosenRow(*Defined);
  const int n = DlgParamBlock.index;
  if (d < 0 || d >= n || !collection_) return;
  auto& patches = collection_->patches.entries;
  // With 4 patches and d = 1, entries 2 and 3 move to 1 and 2, entry 3 is reset and the count
  // becomes 3.
  std::move(patches.begin() + d + 1, patches.begin() + n, patches.begin() + d);
  patches[static_cast<size_t>(n) - 1] = PatchDefinition{};
  DlgParamBlock.index = n - 1;
  changed_ = true;
  updateControls();
}

void composepatchesDlg::processHelp() { openHelpTopic("IDH_QEL_DEFPATCH"); }

void composepatchesDlg::processOK() {
  DlgParamBlock.result = changed_ ? 1 : 0;
  if (changed_ && collection_) relinkPatchVariables(*collection_, DlgParamBlock.index);
}

}  // namespace qel
