/*
 * Lays out the choice of a variable source: one combo box in a group, with Help, OK and Cancel
 * below. The combo box starts empty and the two virtual slots only log a warning, so a subclass
 * supplies the entries and the outcome.
 */
#include "qelmp/collection/dialogs/colvarsrc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

colvarsrc::colvarsrc(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "colvarsrc", modal, 407, 171, "");
  GroupBox1 = new QGroupBox("Definition of Collection Variables", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(10, 10, 387, 80);
  ComboBox1 = makeWidget<QComboBox>(GroupBox1, "ComboBox1", 10, 35, 367, 26);
  PushButton1 = makeButton(this, "PushButton1", "Help", 10, 120);
  PushButton2 = makeOkButton(this, "PushButton2", 200, 120);
  PushButton3 = makeButton(this, "PushButton3", "Cancel", 305, 120);
  setTabOrder(ComboBox1, PushButton2);
  setTabOrder(PushButton2, PushButton3);
  setTabOrder(PushButton3, PushButton1);
  connect(PushButton3, &QPushButton::clicked, this, &QDialog::reject);
  connect(PushButton1, &QPushButton::clicked, this, &colvarsrc::processHelp);
  // processOK is connected before accept and so stores the choice before the dialog closes; Cancel
  // goes straight to reject and stores nothing.
  connect(PushButton2, &QPushButton::clicked, this, &colvarsrc::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::accept);
}

void colvarsrc::processOK() { qWarning("colvarsrc::processOK(): Not implemented yet!"); }
void colvarsrc::processHelp() { qWarning("colvarsrc::processHelp(): Not implemented yet!"); }

}  // namespace qel
