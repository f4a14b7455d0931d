/*
 * Fills the list with the offered emulation files and turns the user's choice into fields of
 * DlgParamBlock. The list selection decides the outcome, and the radio buttons only mirror it.
 */
#include "qelmp/collection/dialogs/ncsourcedlg.h"

#include <QListWidget>
#include <QListWidgetItem>
#include <QRadioButton>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/latin1.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

ncsourceDlg::ncsourceDlg(QWidget* parent)
    : ncsource(parent), collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)) {
  // Escape rejects the dialog without calling processCancel(), so these starting values must
  // already mean cancelled.
  DlgParamBlock.index = 0;
  DlgParamBlock.result = 0;
  if (const auto* names = static_cast<const std::vector<std::string>*>(DlgParamBlock.ptr2))
    for (const std::string& name : *names) ListBox1->addItem(platform::toQString(name));
  newEmu();
}

void ncsourceDlg::newEmu() {
  RadioButton1->setChecked(false);
  RadioButton2->setChecked(true);
  // Clearing a selection emits itemSelectionChanged and so runs prvEmu(), which finds nothing
  // selected and sets the same button states.
  ListBox1->clearSelection();
  ListBox1->setCurrentRow(-1);
}

void ncsourceDlg::prvEmu() {
  const bool current = ListBox1->currentItem() && ListBox1->currentItem()->isSelected();
  RadioButton1->setChecked(current);
  RadioButton2->setChecked(!current);
}

void ncsourceDlg::processOK() {
  DlgParamBlock.result = 1;
  const QListWidgetItem* item = ListBox1->currentItem();
  if (!item || !item->isSelected()) return;
  DlgParamBlock.index = 1;
  // The extension goes from the file name only, never from a directory.
  std::string name = platform::fromQString(item->text());
  // Only the last extension goes and no separator is added: "a.b.emu" with directory "/d/" gives
  // "/d/a.b".
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  DlgParamBlock.setText2((collection_ ? collection_->paths.directory : std::string()) + name);
}

void ncsourceDlg::processCancel() {
  DlgParamBlock.result = 0;
  DlgParamBlock.index = 0;
}

void ncsourceDlg::processHelp() { showDialogHelp("IDH_USENETCDFFILES"); }

}  // namespace qel
