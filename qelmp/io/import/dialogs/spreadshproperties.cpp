/*
 * Builds the form for the layout of a spreadsheet file and routes its signals to slots, but holds
 * no behaviour of its own. The slots are virtual and here only log a warning; a derived class
 * overrides them to read and write the settings. Because the connections go through virtual
 * functions, wiring them once here reaches the overrides.
 */
#include "qelmp/io/import/dialogs/spreadshproperties.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"

namespace qel {

spreadshproperties::spreadshproperties(QWidget* parent) : QDialog(parent) {
  setObjectName("spreadshproperties");
  setWindowTitle("Spreadsheet File Properties");
  setModal(true);
  resize(560, 420);
  auto* general = new QGroupBox("General", this);
  auto* form = new QFormLayout(general);
  SpinBox1 = new QSpinBox(general);
  SpinBox1->setObjectName("SpinBox1");
  SpinBox2 = new QSpinBox(general);
  SpinBox2->setObjectName("SpinBox2");
  // Line numbers count from 1. A new spin box holds 0, so setting the range moves it to 1; no slot
  // is connected yet to notice.
  for (QSpinBox* spin : {SpinBox1, SpinBox2}) spin->setRange(1, 999);
  LineEdit1 = new QLineEdit(general);
  LineEdit1->setObjectName("LineEdit1");
  ComboBox1 = new QComboBox(general);
  ComboBox1->setObjectName("ComboBox1");
  form->addRow("Header Line:", SpinBox1);
  form->addRow("First Data Line:", SpinBox2);
  form->addRow("Missing Value String:", LineEdit1);
  form->addRow("Column Sep. Char.:", ComboBox1);

  auto* contents = new QGroupBox("Contents", this);
  auto* lists = new QVBoxLayout(contents);
  ListBox1 = new QListWidget(contents);
  ListBox1->setObjectName("ListBox1");
  ListBox2 = new QListWidget(contents);
  ListBox2->setObjectName("ListBox2");
  lists->addWidget(new QLabel("Lines:", contents));
  lists->addWidget(ListBox1);
  lists->addWidget(new QLabel("Column Labels:", contents));
  lists->addWidget(ListBox2);

  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  PushButton3 = namedButton(this, "PushButton3", "Help");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(general);
  // The stretch lets the contents box take the extra width when the dialog is widened.
  top->addWidget(contents, 1);
  layout->addLayout(top);
  layout->addLayout(buttonRow({PushButton3}, {PushButton1, PushButton2}));

  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  // Runs after accept, so processOK cannot keep the dialog open; it can only leave its result
  // unset.
  connect(PushButton1, &QPushButton::clicked, this, &spreadshproperties::processOK);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  connect(PushButton3, &QPushButton::clicked, this, &spreadshproperties::processHelp);
  // valueChanged also fires when code calls setValue, so a derived class that presets the header
  // line must block it if newHeaderLine should not run; activated below fires only on the user's
  // choice.
  connect(SpinBox1, &QSpinBox::valueChanged, this, &spreadshproperties::newHeaderLine);
  connect(ComboBox1, &QComboBox::activated, this, &spreadshproperties::newColSepChar);
}

void spreadshproperties::newHeaderLine() { qWarning("spreadshproperties::newHeaderLine(): Not implemented yet!"); }
void spreadshproperties::newColSepChar() { qWarning("spreadshproperties::newColSepChar(): Not implemented yet!"); }
void spreadshproperties::updateControls() { qWarning("spreadshproperties::updateControls(): Not implemented yet!"); }
void spreadshproperties::processOK() { qWarning("spreadshproperties::processOK(): Not implemented yet!"); }
void spreadshproperties::processHelp() { qWarning("spreadshproperties::processHelp(): Not implemented yet!"); }

}  // namespace qel
