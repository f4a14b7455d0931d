#include "qelmp/views/objects/dialogs/gopuarrow.h"

#include <QPushButton>

namespace qel {

gopuarrow::gopuarrow(QWidget* parent) : QDialog(parent), BoxedTextForm(buildBoxedTextForm(this)) {
  setObjectName("gopuarrow");
  setWindowTitle(tr("Unit Arrow - Properties"));
  setModal(true);
  connect(PBOK, &QPushButton::clicked, this, &gopuarrow::processOK);
  connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
}

void gopuarrow::processOK() { qWarning("gopuarrow::processOK(): Not implemented yet!"); }

}  // namespace qel
