/*
 * Asks for one line of text, with caption, initial text and result passed through DlgParamBlock.
 */
#include "qelmp/collection/dialogs/smpleditdlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "platform/latin1.h"
#include "qelmp/mainwin/params/dlgparamblock.h"

namespace qel {

smpleditDlg::smpleditDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("smpleditDlg");
  setModal(true);
  // Cleared at the start, because Cancel writes nothing: the caller then finds result 0 and the
  // initial text.
  DlgParamBlock.result = 0;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  auto* layout = new QVBoxLayout(this);
  LineEdit1 = new QLineEdit(platform::toQString(DlgParamBlock.text), this);
  LineEdit1->setObjectName("LineEdit1");
  LineEdit1->setMinimumWidth(300);
  layout->addWidget(LineEdit1);
  PushButton1 = namedButton(this, "PushButton1", "OK");
  // As the default button, OK also answers the Enter key in the line edit.
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  layout->addLayout(buttonRow({}, {PushButton1, PushButton2}));
  // processOK() is connected before accept(), so the text and the result are stored before the
  // dialog closes.
  connect(PushButton1, &QPushButton::clicked, this, &smpleditDlg::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void smpleditDlg::processOK() {
  DlgParamBlock.setText(platform::fromQString(LineEdit1->text()));
  DlgParamBlock.result = 1;
}

}  // namespace qel
