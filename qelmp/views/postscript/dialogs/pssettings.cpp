/*
 * Builds the plain form of the page options and wires its buttons to virtual slots. The slots here
 * just log a warning; pssettingsDlg overrides them with the real work. As the signals are
 * connected to virtual members, a click reaches the override even though the connection is made in
 * this base constructor.
 */
#include "qelmp/views/postscript/dialogs/pssettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

pssettings::pssettings(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "pssettings", "PostScript Settings");
  resize(421, 191);
  auto* layout = new QVBoxLayout(this);
  // This layout and checks start without a parent; the addLayout calls further down hand them
  // over, and the dialog then owns them.
  auto* options = new QHBoxLayout;
  auto* checks = new QVBoxLayout;
  CheckBox1 = new QCheckBox("Fit to Page", this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox2 = new QCheckBox("Show Map", this);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox3 = new QCheckBox("Show Collection Info", this);
  CheckBox3->setObjectName("CheckBox3");
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3}) checks->addWidget(box);
  ButtonGroup1 = new QGroupBox("Orientation", this);
  ButtonGroup1->setObjectName("ButtonGroup1");
  auto* orientation = new QVBoxLayout(ButtonGroup1);
  // Both radio buttons share the group box as parent, which makes Qt treat them as mutually
  // exclusive.
  RadioButton1 = new QRadioButton("Landscape", ButtonGroup1);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton2 = new QRadioButton("Portrait", ButtonGroup1);
  RadioButton2->setObjectName("RadioButton2");
  orientation->addWidget(RadioButton1);
  orientation->addWidget(RadioButton2);
  options->addLayout(checks);
  options->addWidget(ButtonGroup1);
  layout->addLayout(options);
  PushButton1 = namedButton(this, "PushButton1", "Help");
  PushButton2 = namedButton(this, "PushButton2", "OK");
  PushButton2->setDefault(true);
  PushButton3 = namedButton(this, "PushButton3", "Cancel");
  layout->addLayout(buttonRow({PushButton1}, {PushButton2, PushButton3}));

  connect(PushButton1, &QPushButton::clicked, this, &pssettings::processHelp);
  // Qt runs slots in the order they were connected, so processOK stores the choices before accept
  // closes the dialog. Keep these two connections in this order.
  connect(PushButton2, &QPushButton::clicked, this, &pssettings::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton3, &QPushButton::clicked, this, &QDialog::reject);
  // clicked is emitted for user clicks and not for setChecked, so code that sets the buttons does
  // not call these slots.
  connect(RadioButton2, &QRadioButton::clicked, this, &pssettings::processPortrait);
  connect(RadioButton1, &QRadioButton::clicked, this, &pssettings::processLandscape);
}

void pssettings::processLandscape() { qWarning("pssettings::processLandscape(): Not implemented yet!"); }
void pssettings::processHelp() { qWarning("pssettings::processHelp(): Not implemented yet!"); }
void pssettings::processOK() { qWarning("pssettings::processOK(): Not implemented yet!"); }
void pssettings::processPortrait() { qWarning("pssettings::processPortrait(): Not implemented yet!"); }

}  // namespace qel
