/*
 * Fills the reference level form from the collection in DlgParamBlock and writes the answer back
 * there. Choosing a variable stores its index and proposes its rangeMax as the value; OK replaces
 * the proposal with the number typed.
 */
#include "qelmp/collection/dialogs/gvrefleveldlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

gvreflevelDlg::gvreflevelDlg(QWidget* parent)
    : gvreflevel(parent), collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)) {
  DlgParamBlock.result = 0;
  if (!collection_) return;
  // Variables count from 1, so slot 0 is passed over: combo row 0 is variable 1, and processCB
  // adds one to the row.
  for (int v = 1; v <= collection_->variables().varCount && v < static_cast<int>(collection_->variables().vars.size());
       ++v)
    ComboBox1->addItem(platform::toQString(collection_->variables().vars[static_cast<size_t>(v)].plainLabel));
  ComboBox1->setCurrentIndex(0);
  processCB(0);
}

void gvreflevelDlg::processCB(int position) {
  if (!collection_ || position < 0 || position >= ComboBox1->count()) return;
  DlgParamBlock.index = position + 1;
  DlgParamBlock.fval1 = collection_->variables().vars[static_cast<size_t>(position + 1)].rangeMax;
  LineEdit1->setText(platform::toQString(platform::cformat("%g", DlgParamBlock.fval1)));
}

void gvreflevelDlg::processOK() {
  float value = 0.0f;
  // Unreadable text ends with result 0 and leaves fval1 at the value processCB proposed.
  if (!platform::parseFloat(platform::fromQString(LineEdit1->text()), value)) {
    DlgParamBlock.result = 0;
    return;
  }
  DlgParamBlock.fval1 = value;
  DlgParamBlock.result = 1;
}

void gvreflevelDlg::processHelp() { showDialogHelp("IDH_GEOSTRFLOWS"); }

}  // namespace qel
