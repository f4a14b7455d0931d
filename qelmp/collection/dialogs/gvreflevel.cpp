/*
 * Builds the form that asks for a variable and a reference value, and wires its signals to virtual
 * slots. The slots here only log a warning; since the connections go through virtual functions, a
 * derived dialog's overrides are what its signals reach.
 */
#include "qelmp/collection/dialogs/gvreflevel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

gvreflevel::gvreflevel(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "gvreflevel", "Define Reference Level");
  auto* grid = new QGridLayout(this);
  TextLabel1 = new QLabel("Variable", this);
  TextLabel1->setObjectName("TextLabel1");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  TextLabel2 = new QLabel("Value", this);
  TextLabel2->setObjectName("TextLabel2");
  LineEdit1 = new QLineEdit(this);
  LineEdit1->setObjectName("LineEdit1");
  PushButton1 = namedButton(this, "PushButton1", "Help");
  PushButton2 = namedButton(this, "PushButton2", "OK");
  PushButton2->setDefault(true);
  PushButton3 = namedButton(this, "PushButton3", "Cancel");
  grid->addWidget(TextLabel1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1);
  grid->addWidget(TextLabel2, 1, 0);
  grid->addWidget(LineEdit1, 1, 1);
  grid->addLayout(buttonRow({PushButton1}, {PushButton2, PushButton3}), 2, 0, 1, 2);

  connect(PushButton1, &QPushButton::clicked, this, &gvreflevel::processHelp);
  // One click runs both slots in the order they were connected: accept hides the dialog, then
  // processOK still runs within the same click, which is where a derived class hands over its
  // result.
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &gvreflevel::processOK);
  connect(PushButton3, &QPushButton::clicked, this, &QDialog::reject);
  // activated is sent when the user picks an entry, not on setCurrentIndex, so code that sets the
  // index has to call processCB itself.
  connect(ComboBox1, &QComboBox::activated, this, &gvreflevel::processCB);
}

void gvreflevel::processCB(int) { qWarning("gvreflevel::processCB(): Not implemented yet!"); }
void gvreflevel::processHelp() { qWarning("gvreflevel::processHelp(): Not implemented yet!"); }
void gvreflevel::processOK() { qWarning("gvreflevel::processOK(): Not implemented yet!"); }

}  // namespace qel
