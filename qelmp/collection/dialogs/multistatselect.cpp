/*
 * Builds the form with the list of stations, OK and Cancel. OK and a double click on a row both
 * accept the dialog and then call the virtual processOK, which only logs a warning here and is
 * meant to be overridden.
 */
#include "qelmp/collection/dialogs/multistatselect.h"

#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

multiStatSelect::multiStatSelect(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "multiStatSelect", "multiStatSelect");
  resize(574, 288);
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  // The rows are columns of fixed width.
  ListBox1->setFont(QFont("courier"));
  layout->addWidget(ListBox1);
  PB_OK = namedButton(this, "PB_OK", "OK");
  PB_OK->setDefault(true);
  PB_Cancel = namedButton(this, "PB_Cancel", "Cancel");
  layout->addLayout(buttonRow({}, {PB_OK, PB_Cancel}));
  // The list was created first, so without these two calls it would come before the buttons in the
  // tab order.
  setTabOrder(PB_OK, PB_Cancel);
  setTabOrder(PB_Cancel, ListBox1);

  connect(PB_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(PB_OK, &QPushButton::clicked, this, &multiStatSelect::processOK);
  connect(PB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  // accept is connected before processOK, yet both run within the same double click, so the result
  // is written before control returns to the event loop.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, &multiStatSelect::processOK);
}

void multiStatSelect::processOK() { qWarning("multiStatSelect::processOK(): Not implemented yet!"); }

}  // namespace qel
