/*
 * Builds the form for the section characteristics and wires its signals to virtual slots. The
 * slots here merely log a warning; since they are virtual, a signal reaches the override of a
 * derived class, which also has to fill the text fields and combo boxes left empty here. The
 * widgets belong to their Qt parents and are deleted with the dialog, so the member pointers own
 * nothing.
 */
#include "qelmp/views/dialogs/setsecchar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

setsecchar::setsecchar(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "setsecchar", "Change Section Characteristics");
  auto* layout = new QVBoxLayout(this);

  auto* title = new QHBoxLayout;
  TextLabel1 = new QLabel("Section Title: ", this);
  TextLabel1->setObjectName("TextLabel1");
  LineEdit1 = new QLineEdit(this);
  LineEdit1->setObjectName("LineEdit1");
  title->addWidget(TextLabel1);
  title->addWidget(LineEdit1, 1);
  layout->addLayout(title);

  auto* middle = new QHBoxLayout;
  GroupBox1 = new QGroupBox("Section Coordinate", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* kinds = new QVBoxLayout(GroupBox1);
  RadioButton1 = new QRadioButton("Distance [km]", GroupBox1);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton2 = new QRadioButton("Longitude", GroupBox1);
  RadioButton2->setObjectName("RadioButton2");
  RadioButton3 = new QRadioButton("Latitude", GroupBox1);
  RadioButton3->setObjectName("RadioButton3");
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) {
    // Qt would otherwise keep one button of the group checked and refuse to uncheck it by code.
    // With exclusivity off, the slots behind the clicks must set all three buttons, since a click
    // alone just toggles the one hit.
    b->setAutoExclusive(false);
    kinds->addWidget(b);
  }
  middle->addWidget(GroupBox1);

  auto* right = new QVBoxLayout;
  GroupBox2 = new QGroupBox("Mean Width [km]", this);
  GroupBox2->setObjectName("GroupBox2");
  auto* width = new QHBoxLayout(GroupBox2);
  LineEdit2 = new QLineEdit(GroupBox2);
  LineEdit2->setObjectName("LineEdit2");
  width->addWidget(LineEdit2);
  right->addWidget(GroupBox2);
  GroupBox3 = new QGroupBox("Bathymetry", this);
  GroupBox3->setObjectName("GroupBox3");
  auto* bathymetry = new QHBoxLayout(GroupBox3);
  ComboBox1 = new QComboBox(GroupBox3);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox2 = new QComboBox(GroupBox3);
  ComboBox2->setObjectName("ComboBox2");
  bathymetry->addWidget(ComboBox1, 1);
  bathymetry->addWidget(ComboBox2);
  right->addWidget(GroupBox3);
  middle->addLayout(right, 1);
  layout->addLayout(middle);

  PushButton1 = namedButton(this, "PushButton1", "OK");
  PushButton1->setDefault(true);
  PushButton2 = namedButton(this, "PushButton2", "Cancel");
  layout->addLayout(buttonRow({PushButton1}, {PushButton2}));

  // Qt calls slots in the order of connection, so processOK runs before accept closes the dialog.
  // accept follows whatever processOK does.
  connect(PushButton1, &QPushButton::clicked, this, &setsecchar::processOK);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // textChanged also fires when code changes the text, so a derived constructor that fills the
  // field already triggers processWidth.
  connect(LineEdit2, &QLineEdit::textChanged, this, &setsecchar::processWidth);
  // setChecked does not emit clicked, so these slots may set the buttons without being called
  // again.
  connect(RadioButton1, &QRadioButton::clicked, this, &setsecchar::processDist);
  connect(RadioButton2, &QRadioButton::clicked, this, &setsecchar::processLon);
  connect(RadioButton3, &QRadioButton::clicked, this, &setsecchar::processLat);
}

void setsecchar::processOK() { qWarning("setsecchar::processOK(): Not implemented yet!"); }
void setsecchar::processWidth() { qWarning("setsecchar::processWidth(): Not implemented yet!"); }
void setsecchar::processDist() { qWarning("setsecchar::processDist(): Not implemented yet!"); }
void setsecchar::processLon() { qWarning("setsecchar::processLon(): Not implemented yet!"); }
void setsecchar::processLat() { qWarning("setsecchar::processLat(): Not implemented yet!"); }

}  // namespace qel
