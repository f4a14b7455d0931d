#include "qelmp/views/objects/dialogs/goplegend.h"

#include <QPushButton>

namespace qel {

goplegend::goplegend(QWidget* parent) : QDialog(parent), BoxedTextForm(buildBoxedTextForm(this)) {
  setObjectName("goplegend");
  setWindowTitle(tr("Legends - Properties"));
  setModal(true);
  connect(PBOK, &QPushButton::clicked, this, &goplegend::processOK);
  connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
}

void goplegend::processOK() { qWarning("goplegend::processOK(): Not implemented yet!"); }

}  // namespace qel
