/*
 * Builds the form for iso-surface variables and wires its signals to slots, but decides nothing
 * itself. The constructor lays out one row for a definition, then the list of existing ones with
 * its buttons, then the closing row, and makes the connections last, when the widgets they name
 * exist. The slots are virtual and only log a warning here; a subclass overrides them, and a
 * signal sent once that subclass is constructed reaches its override.
 */
#include "qelmp/collection/dialogs/defisovar.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

defisovar::defisovar(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "defisovar", "Iso-Surface Variables");
  auto* layout = new QVBoxLayout(this);

  GroupBox1 = new QGroupBox("New", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* fresh = new QHBoxLayout(GroupBox1);
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setObjectName("ComboBox1");
  TextLabel1 = new QLabel("on", GroupBox1);
  ComboBox2 = new QComboBox(GroupBox1);
  ComboBox2->setObjectName("ComboBox2");
  TextLabel1_2 = new QLabel("=", GroupBox1);
  LineEdit1 = new QLineEdit(GroupBox1);
  LineEdit1->setObjectName("LineEdit1");
  PushButton8 = namedButton(GroupBox1, "PushButton8", "Add");
  // The row reads as a sentence, variable on surface variable = value, so the order of this list
  // is the order on screen. The list type is spelled out because the pointers have different
  // classes.
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, TextLabel1, ComboBox2, TextLabel1_2, LineEdit1,
                                                   PushButton8})
    fresh->addWidget(w);
  layout->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox("Already Defined", this);
  GroupBox2->setObjectName("GroupBox2");
  auto* defined = new QGridLayout(GroupBox2);
  ListBox1 = new QListWidget(GroupBox2);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  PushButton5 = namedButton(GroupBox2, "PushButton5", "Edit");
  PushButton6 = namedButton(GroupBox2, "PushButton6", "V-Sync");
  PushButton7 = namedButton(GroupBox2, "PushButton7", "S-Sync");
  PushButton4 = namedButton(GroupBox2, "PushButton4", "Delete");
  // The list spans five rows and the buttons use rows 0 to 3, so row 4 has no button beside the
  // list.
  defined->addWidget(ListBox1, 0, 0, 5, 1);
  defined->addWidget(PushButton5, 0, 1);
  defined->addWidget(PushButton6, 1, 1);
  defined->addWidget(PushButton7, 2, 1);
  defined->addWidget(PushButton4, 3, 1);
  layout->addWidget(GroupBox2);

  const char* const buttonNames[3] = {"PushButton1", "PushButton2", "PushButton3"};
  addOkCancelHelpRow(this, layout, buttonNames, &PushButton1, &PushButton2, &PushButton3);

  connect(PushButton3, &QPushButton::clicked, this, &defisovar::processHelp);
  connect(PushButton1, &QPushButton::clicked, this, &defisovar::processOK);
  // activated comes only from a choice by the user, so filling the box or setting its index from
  // code does not call processSurVar.
  connect(ComboBox2, &QComboBox::activated, this, &defisovar::processSurVar);
  connect(PushButton8, &QPushButton::clicked, this, &defisovar::processAdd);
  connect(PushButton4, &QPushButton::clicked, this, &defisovar::processDelete);
  connect(PushButton5, &QPushButton::clicked, this, &defisovar::processEdit);
  connect(PushButton6, &QPushButton::clicked, this, &defisovar::processVSync);
  connect(PushButton7, &QPushButton::clicked, this, &defisovar::processSSync);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // Unlike activated, this signal also follows selection changes made from code, so the slot
  // behind it must expect calls while the list is being altered.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &defisovar::processAlready);
}

// Fallbacks for a form used without overrides: each logs its name and leaves the widgets as they
// are.
void defisovar::processAdd() { qWarning("defisovar::processAdd(): Not implemented yet!"); }
void defisovar::processAlready() { qWarning("defisovar::processAlready(): Not implemented yet!"); }
void defisovar::processDelete() { qWarning("defisovar::processDelete(): Not implemented yet!"); }
void defisovar::processEdit() { qWarning("defisovar::processEdit(): Not implemented yet!"); }
void defisovar::processHelp() { qWarning("defisovar::processHelp(): Not implemented yet!"); }
void defisovar::processOK() { qWarning("defisovar::processOK(): Not implemented yet!"); }
void defisovar::processSSync() { qWarning("defisovar::processSSync(): Not implemented yet!"); }
void defisovar::processSurVar(int) { qWarning("defisovar::processSurVar(): Not implemented yet!"); }
void defisovar::processVSync() { qWarning("defisovar::processVSync(): Not implemented yet!"); }
void defisovar::updateControls() { qWarning("defisovar::updateControls(): Not implemented yet!"); }

}  // namespace qel
