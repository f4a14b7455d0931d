/*
 * Builds the form for choosing between a saved emulation and a new one, and routes its signals to
 * virtual slots. The slots defined here only log a warning, so the choice itself is handled by a
 * subclass that overrides them. Connecting them through the base class is enough, because a
 * virtual slot runs the override of the object's own class.
 */
#include "qelmp/collection/dialogs/ncsource.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

ncsource::ncsource(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "ncsource", "Emulate netCDF File");
  auto* grid = new QGridLayout(this);
  RadioButton1 = new QRadioButton("Use Previous Emulation", this);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton2 = new QRadioButton("Define New Emulation", this);
  RadioButton2->setObjectName("RadioButton2");
  // The two are exclusive by the slots, not by a group.
  RadioButton1->setAutoExclusive(false);
  RadioButton2->setAutoExclusive(false);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  PushButton1 = namedButton(this, "PushButton1", "Help");
  PushButton2 = namedButton(this, "PushButton2", "OK");
  PushButton2->setDefault(true);
  PushButton3 = namedButton(this, "PushButton3", "Cancel");
  grid->addWidget(RadioButton1, 0, 0);
  grid->addWidget(ListBox1, 1, 0);
  grid->addWidget(RadioButton2, 2, 0);
  grid->addLayout(buttonRow({PushButton1}, {PushButton2, PushButton3}), 3, 0);

  connect(PushButton1, &QPushButton::clicked, this, &ncsource::processHelp);
  // Slots run in the order they were connected, so accept() hides the dialog and sets its result
  // code before processOK() runs. A modal exec() returns only after both, so the caller still sees
  // what processOK() stored.
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &ncsource::processOK);
  // The clicked signal comes from a user's click but not from setChecked(), so these slots can set
  // both buttons without triggering each other.
  connect(RadioButton2, &QRadioButton::clicked, this, &ncsource::newEmu);
  connect(RadioButton1, &QRadioButton::clicked, this, &ncsource::prvEmu);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &ncsource::processOK);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &ncsource::prvEmu);
  connect(PushButton3, &QPushButton::clicked, this, &ncsource::processCancel);
  connect(PushButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void ncsource::newEmu() { qWarning("ncsource::newEmu(): Not implemented yet!"); }
void ncsource::processCancel() { qWarning("ncsource::processCancel(): Not implemented yet!"); }
void ncsource::processHelp() { qWarning("ncsource::processHelp(): Not implemented yet!"); }
void ncsource::processOK() { qWarning("ncsource::processOK(): Not implemented yet!"); }
void ncsource::prvEmu() { qWarning("ncsource::prvEmu(): Not implemented yet!"); }

}  // namespace qel
