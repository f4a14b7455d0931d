/*
 * Shows a list of conversion names and reports the pick through DlgParamBlock. The constructor
 * reads the records, their number and the preselected entry from the block and sets result to 0,
 * so Cancel or closing the window leaves it at 0. The OK button and a double click both lead to
 * processOK, which writes index and result before it accepts.
 */
#include "qelmp/collection/dialogs/selconversiondlg.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "platform/latin1.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/mainwin/params/dlgparamblock.h"

namespace qel {

selconversionDlg::selconversionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("selconversionDlg");
  setModal(true);
  DlgParamBlock.result = 0;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  // The names line up in a fixed-pitch font.
  ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ListBox1->setMinimumWidth(420);
  const auto* entries = static_cast<const VarConversion*>(DlgParamBlock.ptr1);
  // A null ptr1 leaves the list empty, and OK then has no effect because there is no current row.
  for (int k = 0; entries && k < DlgParamBlock.mode; ++k) ListBox1->addItem(platform::toQString(entries[k].name));
  // An index outside the list, such as -1, preselects nothing.
  if (DlgParamBlock.index >= 0 && DlgParamBlock.index < ListBox1->count()) ListBox1->setCurrentRow(DlgParamBlock.index);
  layout->addWidget(ListBox1);
  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  layout->addLayout(buttonRow({}, {PushButton1, PushButton2}));
  connect(PushButton1, &QPushButton::clicked, this, &selconversionDlg::processOK);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &selconversionDlg::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// Without a chosen entry there is nothing to accept.
void selconversionDlg::processOK() {
  if (ListBox1->currentRow() < 0) return;
  DlgParamBlock.index = ListBox1->currentRow();
  DlgParamBlock.result = 1;
  accept();
}

}  // namespace qel
