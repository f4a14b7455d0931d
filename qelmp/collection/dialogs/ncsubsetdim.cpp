/*
 * Lays out a modal form with a list of coordinate values beside entry fields for a start index, an
 * increment and an end index. It neither fills the list nor reads the fields; that is left to a
 * subclass, which hooks in by overriding the virtual help and OK slots.
 */
#include "qelmp/collection/dialogs/ncsubsetdim.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include "qelmp/collection/dialogs/dialog_buttons.h"

namespace qel {

ncsubsetdim::ncsubsetdim(QWidget* parent) : QDialog(parent) {
  setObjectName("ncsubsetdim");
  setModal(true);
  auto* grid = new QGridLayout(this);
  // Returns the widget it has named, so that naming and placing fit in one addWidget() call below.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  TextLabel1 = new QLabel("Coordinate Values", this);
  ListBox1 = new QListWidget(this);
  TextLabel2 = new QLabel("Start Index:", this);
  LineEdit1 = new QLineEdit(this);
  TextLabel2_2 = new QLabel("Increment:", this);
  LineEdit2 = new QLineEdit(this);
  TextLabel2_3 = new QLabel("End Index:", this);
  LineEdit3 = new QLineEdit(this);
  PushButton1 = namedButton(this, "PushButton1", "Help");
  PushButton2 = namedButton(this, "PushButton2", "OK");
  PushButton2->setDefault(true);
  PushButton3 = namedButton(this, "PushButton3", "Cancel");
  grid->addWidget(named(TextLabel1, "TextLabel1"), 0, 0);
  // The list spans rows 1 to 6, level with the three label and field pairs in column 1; the button
  // row then takes both columns of row 7.
  grid->addWidget(named(ListBox1, "ListBox1"), 1, 0, 6, 1);
  grid->addWidget(named(TextLabel2, "TextLabel2"), 1, 1);
  grid->addWidget(named(LineEdit1, "LineEdit1"), 2, 1);
  grid->addWidget(named(TextLabel2_2, "TextLabel2_2"), 3, 1);
  grid->addWidget(named(LineEdit2, "LineEdit2"), 4, 1);
  grid->addWidget(named(TextLabel2_3, "TextLabel2_3"), 5, 1);
  grid->addWidget(named(LineEdit3, "LineEdit3"), 6, 1);
  grid->addLayout(buttonRow({PushButton1}, {PushButton2, PushButton3}), 7, 0, 1, 2);

  connect(PushButton1, &QPushButton::clicked, this, &ncsubsetdim::processHelp);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::accept);
  // Runs after accept() has closed the dialog, but the fields still hold their text for an
  // override to read. Cancel has no such slot and just rejects.
  connect(PushButton2, &QPushButton::clicked, this, &ncsubsetdim::processOK);
  connect(PushButton3, &QPushButton::clicked, this, &QDialog::reject);
}

void ncsubsetdim::processHelp() { qWarning("ncsubsetdim::processHelp(): Not implemented yet!"); }
void ncsubsetdim::processOK() { qWarning("ncsubsetdim::processOK(): Not implemented yet!"); }

}  // namespace qel
