/*
 * Lays out the form that edits one variable at a time and connects its controls to virtual slots,
 * which here only log a warning. A subclass overrides the slots and fills the controls; this class
 * holds no variable data. The limits set on the spin boxes also bound what a subclass can show,
 * because a value outside them is displayed as the nearest limit.
 */
#include "qelmp/collection/dialogs/defvarsettings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

defvarsettings::defvarsettings(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "defvarsettings", "Variables Settings");
  auto* layout = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(GroupBox1);
  QWidget* box = GroupBox1;
  // Left without text here; it spans both columns above the fields.
  TextLabel1 = new QLabel(box);
  auto label = [box](const char* text) { return new QLabel(text, box); };
  // Returns the widget so that naming it and adding it to the grid fit in one call.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  TextLabel1_2 = label("Variable:");
  ComboBox1 = new QComboBox(box);
  TextLabel1_2_2 = label("Label:");
  LineEdit1 = new QLineEdit(box);
  TextLabel1_2_3 = label("Minimum:");
  LineEdit2 = new QLineEdit(box);
  TextLabel1_2_4 = label("Maximum:");
  LineEdit3 = new QLineEdit(box);
  TextLabel1_2_5 = label("Format:");
  SpinBox1 = new QSpinBox(box);
  // A width of 4 is shown as 6, so code reading the box back must tell a limit shown in its place
  // from a width the user chose.
  SpinBox1->setRange(6, 20);
  TextLabel3 = label(".");
  SpinBox2 = new QSpinBox(box);
  SpinBox2->setRange(0, 4);
  TextLabel1_2_6 = label("Position:");
  ComboBox2 = new QComboBox(box);
  grid->addWidget(TextLabel1, 0, 0, 1, 2);
  grid->addWidget(TextLabel1_2, 1, 0);
  grid->addWidget(named(ComboBox1, "ComboBox1"), 1, 1);
  grid->addWidget(TextLabel1_2_2, 2, 0);
  grid->addWidget(named(LineEdit1, "LineEdit1"), 2, 1);
  grid->addWidget(TextLabel1_2_3, 3, 0);
  grid->addWidget(named(LineEdit2, "LineEdit2"), 3, 1);
  grid->addWidget(TextLabel1_2_4, 4, 0);
  grid->addWidget(named(LineEdit3, "LineEdit3"), 4, 1);
  grid->addWidget(TextLabel1_2_5, 5, 0);
  auto* format = new QHBoxLayout;
  format->addWidget(named(SpinBox1, "SpinBox1"));
  format->addWidget(TextLabel3);
  format->addWidget(named(SpinBox2, "SpinBox2"));
  // Takes up the spare width, so both spin boxes stay together at the left around the dot.
  format->addStretch();
  grid->addLayout(format, 5, 1);
  grid->addWidget(TextLabel1_2_6, 6, 0);
  grid->addWidget(named(ComboBox2, "ComboBox2"), 6, 1);
  layout->addWidget(GroupBox1);
  const char* const buttonNames[3] = {"PushButton1", "PushButton2", "PushButton3"};
  addOkCancelHelpRow(this, layout, buttonNames, &PushButton1, &PushButton2, &PushButton3);

  connect(PushButton1, &QPushButton::clicked, this, &defvarsettings::processOK);
  connect(PushButton3, &QPushButton::clicked, this, &defvarsettings::processHelp);
  // Two slots on one signal run in the order they were connected, so processCancel does its work
  // before reject closes the dialog.
  connect(PushButton2, &QPushButton::clicked, this, &defvarsettings::processCancel);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // Both boxes report only choices by the user; refilling them or setting an index from code does
  // not call these slots.
  connect(ComboBox2, &QComboBox::activated, this, &defvarsettings::newPosition);
  connect(ComboBox1, &QComboBox::activated, this, &defvarsettings::newVariable);
}

void defvarsettings::newPosition(int) { qWarning("defvarsettings::newPosition(): Not implemented yet!"); }
void defvarsettings::processCancel() { qWarning("defvarsettings::processCancel(): Not implemented yet!"); }
void defvarsettings::newVariable(int) { qWarning("defvarsettings::newVariable(): Not implemented yet!"); }
void defvarsettings::processHelp() { qWarning("defvarsettings::processHelp(): Not implemented yet!"); }
void defvarsettings::processOK() { qWarning("defvarsettings::processOK(): Not implemented yet!"); }

}  // namespace qel
