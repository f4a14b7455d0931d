/*
 * Builds the form on which header items are paired with spreadsheet columns: two lists with a
 * column of action buttons between them and Help, OK and Cancel below. The constructor creates the
 * widgets, lays them out and connects their signals to slots. Those slots are virtual and only log
 * a warning here; hvarassocDlg overrides them with the real behaviour.
 */
#include "qelmp/io/import/dialogs/hvarassoc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"

namespace qel {

hvarassoc::hvarassoc(QWidget* parent) : QDialog(parent) {
  setObjectName("hvarassoc");
  setWindowTitle("Header Variable Association");
  setModal(true);
  resize(560, 360);
  // Each widget gets the dialog as parent, so Qt deletes it together with the dialog.
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox2 = new QListWidget(this);
  ListBox2->setObjectName("ListBox2");
  PushButton1 = namedButton(this, "PushButton1", "Associate");
  PushButton2 = namedButton(this, "PushButton2", "Convert");
  PushButton3 = namedButton(this, "PushButton3", "Set Default");
  PushButton4 = namedButton(this, "PushButton4", "Undo");
  PushButton5 = namedButton(this, "PushButton5", "Help");
  PushButton6 = namedButton(this, "PushButton6", "OK");
  PushButton6->setDefault(true);
  PushButton7 = namedButton(this, "PushButton7", "Cancel");

  // Created without a parent; the grid takes ownership when the layout is added to it. The
  // stretches at both ends keep the four buttons vertically centred beside the lists.
  auto* actions = new QVBoxLayout;
  actions->addStretch();
  for (QPushButton* b : {PushButton1, PushButton2, PushButton3, PushButton4}) actions->addWidget(b);
  actions->addStretch();
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Source Variables", this), 0, 0);
  grid->addWidget(new QLabel("Target Variables", this), 0, 2);
  grid->addWidget(ListBox1, 1, 0);
  grid->addLayout(actions, 1, 1);
  grid->addWidget(ListBox2, 1, 2);
  // Row 2 spans all three grid columns, so the button row runs under both lists.
  grid->addLayout(buttonRow({PushButton5}, {PushButton6, PushButton7}), 2, 0, 1, 3);

  // The connections name the base class slots, but the calls are virtual and reach the overrides
  // of a derived dialog.
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, &hvarassoc::lbSource);
  connect(ListBox2, &QListWidget::itemSelectionChanged, this, &hvarassoc::lbTarget);
  connect(PushButton1, &QPushButton::clicked, this, &hvarassoc::processAssociate);
  connect(PushButton2, &QPushButton::clicked, this, &hvarassoc::processConvert);
  connect(PushButton3, &QPushButton::clicked, this, &hvarassoc::processDefault);
  connect(PushButton4, &QPushButton::clicked, this, &hvarassoc::processUndo);
  connect(PushButton5, &QPushButton::clicked, this, &hvarassoc::processHelp);
  // Slots run in the order they were connected, so accept() comes first. It only asks the modal
  // loop to end; processOK still runs within the same click, before the caller gets control back.
  connect(PushButton6, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton6, &QPushButton::clicked, this, &hvarassoc::processOK);
  connect(PushButton7, &QPushButton::clicked, this, &QDialog::reject);
}

void hvarassoc::lbSource() { qWarning("hvarassoc::lbSource(): Not implemented yet!"); }
void hvarassoc::lbTarget() { qWarning("hvarassoc::lbTarget(): Not implemented yet!"); }
void hvarassoc::processAssociate() { qWarning("hvarassoc::processAssociate(): Not implemented yet!"); }
void hvarassoc::processConvert() { qWarning("hvarassoc::processConvert(): Not implemented yet!"); }
void hvarassoc::processDefault() { qWarning("hvarassoc::processDefault(): Not implemented yet!"); }
void hvarassoc::processUndo() { qWarning("hvarassoc::processUndo(): Not implemented yet!"); }
void hvarassoc::updateControls() { qWarning("hvarassoc::updateControls(): Not implemented yet!"); }
void hvarassoc::processOK() { qWarning("hvarassoc::processOK(): Not implemented yet!"); }
void hvarassoc::processHelp() { qWarning("hvarassoc::processHelp(): Not implemented yet!"); }

}  // namespace qel
