/*
 * Builds the legend form from the shared boxed-text widgets and connects OK to processOK before
 * accept, so an override has done its work when the dialog closes.
 */
#include "qelmp/views/objects/dialogs/goplegend.h"

#include <QPushButton>
#include <QWidget>

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

goplegend::goplegend(QWidget* parent) : QDialog(parent), BoxedTextForm(buildBoxedTextForm(this)) {
  initDialogForm(*this, "goplegend", "Legends - Properties");
  connect(PBOK, &QPushButton::clicked, this, &goplegend::processOK);
  connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
}

void goplegend::processOK() { qWarning("goplegend::processOK(): Not implemented yet!"); }

}  // namespace qel
