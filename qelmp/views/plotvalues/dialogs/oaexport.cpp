/*
 * Lays out the small form that asks for an export identifier: a labelled text line, a check box
 * and a row with OK and Cancel. It handles no data itself; a derived dialog fills the fields and
 * overrides processOK.
 */
#include "qelmp/views/plotvalues/dialogs/oaexport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

oaexport::oaexport(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "oaexport", "Enter Export ID String");
  resize(364, 188);
  auto* grid = new QGridLayout(this);
  TextLabel1 = new QLabel("ID String", this);
  TextLabel1->setObjectName("TextLabel1");
  LineEdit1 = new QLineEdit(this);
  LineEdit1->setObjectName("LineEdit1");
  CheckBox1 = new QCheckBox("include data with missing Z value", this);
  CheckBox1->setObjectName("CheckBox1");
  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  grid->addWidget(TextLabel1, 0, 0);
  grid->addWidget(LineEdit1, 0, 1);
  grid->addWidget(CheckBox1, 1, 0, 1, 2);
  grid->addLayout(buttonRow({}, {PushButton1, PushButton2}), 2, 0, 1, 2);
  // Qt calls directly connected slots in the order of their connection, so processOK reads the
  // fields before accept closes the form. As processOK is virtual, the override of a derived class
  // runs.
  connect(PushButton1, &QPushButton::clicked, this, &oaexport::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void oaexport::processOK() { qWarning("oaexport::processOK(): Not implemented yet!"); }

}  // namespace qel
