/*
 * Builds the widgets of the sample editing form and wires their signals to virtual slots. The slot
 * bodies here only log a warning; editdataDlg overrides them, and since the slots are virtual a
 * click reaches its code although the connections are made in this base constructor. The widgets
 * are public members that the derived dialog fills, reads and enables.
 */
#include "qelmp/collection/dialogs/editdata.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

editdata::editdata(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "editdata", "editdata");
  resize(549, 312);
  auto* grid = new QGridLayout(this);

  GroupBox1 = new QGroupBox("Sample(s)", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* samples = new QVBoxLayout(GroupBox1);
  ListBox1 = new QListWidget(GroupBox1);
  ListBox1->setObjectName("ListBox1");
  // Several rows can be selected at once, so that one flag can be given to all of them.
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  samples->addWidget(ListBox1);

  GroupBox2 = new QGroupBox("Edit", this);
  GroupBox2->setObjectName("GroupBox2");
  auto* edit = new QGridLayout(GroupBox2);
  LineEdit1 = new QLineEdit(GroupBox2);
  LineEdit1->setObjectName("LineEdit1");
  // Qt treats these boxes as independent. That only one is ticked comes from the click slots,
  // which clear all four before setting theirs.
  auto box = [&](const char* name, const char* text) {
    auto* c = new QCheckBox(text, GroupBox2);
    c->setObjectName(name);
    return c;
  };
  CheckBox1 = box("CheckBox1", "Good");
  CheckBox2 = box("CheckBox2", "Unknown");
  CheckBox3 = box("CheckBox3", "Questionable");
  CheckBox4 = box("CheckBox4", "Bad");
  PushButton4 = namedButton(GroupBox2, "PushButton4", "Delete Value(s)");
  edit->addWidget(new QLabel("Value:", GroupBox2), 0, 0);
  edit->addWidget(LineEdit1, 0, 1);
  edit->addWidget(new QLabel("Quality Flag:", GroupBox2), 1, 0);
  edit->addWidget(CheckBox1, 1, 1);
  edit->addWidget(CheckBox2, 2, 1);
  edit->addWidget(CheckBox3, 3, 1);
  edit->addWidget(CheckBox4, 4, 1);
  edit->addWidget(PushButton4, 5, 1);

  ButtonGroup4 = new QGroupBox("Scope", this);
  ButtonGroup4->setObjectName("ButtonGroup4");
  auto* scope = new QVBoxLayout(ButtonGroup4);
  auto radio = [&](const char* name, const char* text) {
    auto* r = new QRadioButton(text, ButtonGroup4);
    r->setObjectName(name);
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so with this on
    // editdataDlg::clearScope() could not empty the scope.
    r->setAutoExclusive(false);  // the slots check and uncheck them
    scope->addWidget(r);
    return r;
  };
  RadioButton1 = radio("RadioButton1", "Current Sample");
  RadioButton2 = radio("RadioButton2", "Selected Sample(s)");
  RadioButton3 = radio("RadioButton3", "Whole Profile");

  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  PushButton3 = namedButton(this, "PushButton3", "Help");
  grid->addWidget(GroupBox1, 0, 0, 2, 1);
  grid->addWidget(GroupBox2, 0, 1);
  grid->addWidget(ButtonGroup4, 1, 1);
  grid->addLayout(buttonRow({PushButton3}, {PushButton1, PushButton2}), 2, 0, 1, 2);

  connect(PushButton3, &QPushButton::clicked, this, &editdata::processHelp);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // clicked is not emitted by setChecked(), so the slots can set radio buttons and boxes without
  // being called again by their own changes.
  connect(RadioButton1, &QRadioButton::clicked, this, &editdata::scopeCurrent);
  connect(RadioButton3, &QRadioButton::clicked, this, &editdata::scopeProfile);
  connect(ListBox1, &QListWidget::itemClicked, this, &editdata::selSamples);
  // Slots run in the order they were connected: processOK() has stored the edit and its result
  // before accept() ends the dialog. Keep these two connections in this order.
  connect(PushButton1, &QPushButton::clicked, this, &editdata::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton4, &QPushButton::clicked, this, &editdata::processDelete);
  connect(CheckBox1, &QCheckBox::clicked, this, &editdata::clickGood);
  connect(CheckBox2, &QCheckBox::clicked, this, &editdata::clickUnknown);
  connect(CheckBox3, &QCheckBox::clicked, this, &editdata::clickQuestionable);
  connect(CheckBox4, &QCheckBox::clicked, this, &editdata::clickBad);
}

// These defaults serve only a bare editdata; editdataDlg replaces each of them, so the warning in
// the log means that an override was not reached.
void editdata::clickGood() { qWarning("editdata::clickGood(): Not implemented yet!"); }
void editdata::clickQuestionable() { qWarning("editdata::clickQuestionable(): Not implemented yet!"); }
void editdata::clickUnknown() { qWarning("editdata::clickUnknown(): Not implemented yet!"); }
void editdata::clickBad() { qWarning("editdata::clickBad(): Not implemented yet!"); }
void editdata::processDelete() { qWarning("editdata::processDelete(): Not implemented yet!"); }
void editdata::processHelp() { qWarning("editdata::processHelp(): Not implemented yet!"); }
void editdata::processOK() { qWarning("editdata::processOK(): Not implemented yet!"); }
void editdata::scopeCurrent() { qWarning("editdata::scopeCurrent(): Not implemented yet!"); }
void editdata::scopeProfile() { qWarning("editdata::scopeProfile(): Not implemented yet!"); }
void editdata::selSamples() { qWarning("editdata::selSamples(): Not implemented yet!"); }
void editdata::updateControls() { qWarning("editdata::updateControls(): Not implemented yet!"); }

}  // namespace qel
