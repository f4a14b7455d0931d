/*
 * Builds the gazetteer settings form from three group boxes at fixed positions and wires its
 * signals to virtual slots, so that a derived class supplies the behaviour. The slots here log a
 * warning; setgazetteerDlg overrides both.
 */
#include "qelmp/views/map/dialogs/setgazetteer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "qelmp/views/dialogs/form_widgets.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

setgazetteer::setgazetteer(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "setgazetteer", modal, 292, 410, "Gazetteer Settings");
  GroupBox1 = formGroupBox(this, "GroupBox1", "Database", 10, 10, 272, 65);
  // The parent is the group box, so the position counts from the box's corner, not the dialog's.
  ComboBox1 = formComboBox(GroupBox1, "ComboBox1", 10, 28, 252);
  GroupBox2 = formGroupBox(this, "GroupBox2", "Select Features", 10, 85, 272, 150);
  formLabel(GroupBox2, "TextLabel1", "Name contains ...", 10, 25, 252);
  LineEdit1 = formLineEdit(GroupBox2, "LineEdit1", 10, 50, 252);
  formLabel(GroupBox2, "TextLabel2", "Type is ...", 10, 85, 252);
  ComboBox2 = formComboBox(GroupBox2, "ComboBox2", 10, 110, 252);
  GroupBox3 = formGroupBox(this, "GroupBox3", "Markers", 10, 245, 272, 105);
  formLabel(GroupBox3, "TextLabel3", "Color", 10, 30, 80);
  ComboBox3 = formComboBox(GroupBox3, "ComboBox3", 100, 30, 162);
  formLabel(GroupBox3, "TextLabel4", "Size [mm]", 10, 68, 80);
  LineEdit2 = formLineEdit(GroupBox3, "LineEdit2", 100, 68, 80);
  PushButton1 = makeButton(this, "PushButton1", "OK", 10, 368);
  PushButton2 = makeButton(this, "PushButton2", "Cancel", 192, 368);
  PushButton1->setDefault(true);
  // Qt calls slots in the order they were connected, so processOK reads the fields before accept
  // closes the dialog. Being virtual, it reaches the override.
  connect(PushButton1, &QPushButton::clicked, this, &setgazetteer::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // activated is sent when the user picks an entry, not when code sets the index, so a derived
  // class that preselects a database must call newDataBase itself.
  connect(ComboBox1, &QComboBox::activated, this, &setgazetteer::newDataBase);
  setTabChain({ComboBox1, LineEdit1, ComboBox2, ComboBox3, LineEdit2, PushButton1, PushButton2});
}

void setgazetteer::newDataBase() { qWarning("setgazetteer::newDataBase(): Not implemented yet!"); }
void setgazetteer::processOK() { qWarning("setgazetteer::processOK(): Not implemented yet!"); }

}  // namespace qel
