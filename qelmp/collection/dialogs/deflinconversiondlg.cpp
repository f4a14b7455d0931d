/*
 * Asks for the two factors of a linear conversion and passes them to the caller through
 * DlgParamBlock; OK closes the dialog only once both fields hold numbers.
 */
#include "qelmp/collection/dialogs/deflinconversiondlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

deflinconversionDlg::deflinconversionDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("deflinconversionDlg");
  setModal(true);
  // Cleared at the start, so Cancel leaves 0 for the caller.
  DlgParamBlock.result = 0;
  setWindowTitle(platform::toQString(DlgParamBlock.caption));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  TextLabel1 = new QLabel("Y =", this);
  // The starting values 1 and 0 are the identity, so OK without typing gives Y = X.
  LineEdit1 = new QLineEdit("1", this);
  LineEdit1->setObjectName("LineEdit1");
  LineEdit2 = new QLineEdit("0", this);
  LineEdit2->setObjectName("LineEdit2");
  row->addWidget(TextLabel1);
  row->addWidget(LineEdit1);
  row->addWidget(new QLabel("* X +", this));
  row->addWidget(LineEdit2);
  layout->addLayout(row);
  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  layout->addLayout(buttonRow({}, {PushButton1, PushButton2}));
  connect(PushButton1, &QPushButton::clicked, this, &deflinconversionDlg::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

// Stays open until both numbers read.
void deflinconversionDlg::processOK() {
  // Both numbers are read into locals first, so "2" with "abc" returns with the parameter block
  // untouched and the dialog open.
  float a = 0.0f, b = 0.0f;
  if (!platform::parseFloat(platform::fromQString(LineEdit1->text()), a) ||
      !platform::parseFloat(platform::fromQString(LineEdit2->text()), b))
    return;
  DlgParamBlock.fval1 = a;
  DlgParamBlock.fval2 = b;
  DlgParamBlock.result = 1;
  accept();
}

}  // namespace qel
