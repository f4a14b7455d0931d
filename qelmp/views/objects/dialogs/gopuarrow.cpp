/*
 * Builds the unit arrow form from the shared boxed-text widgets and connects OK to processOK
 * before accept, so an override finishes before the dialog closes.
 */
#include "qelmp/views/objects/dialogs/gopuarrow.h"

#include <QPushButton>
#include <QWidget>

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

gopuarrow::gopuarrow(QWidget* parent) : QDialog(parent), BoxedTextForm(buildBoxedTextForm(this)) {
  initDialogForm(*this, "gopuarrow", "Unit Arrow - Properties");
  connect(PBOK, &QPushButton::clicked, this, &gopuarrow::processOK);
  connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
}

void gopuarrow::processOK() { qWarning("gopuarrow::processOK(): Not implemented yet!"); }

}  // namespace qel
