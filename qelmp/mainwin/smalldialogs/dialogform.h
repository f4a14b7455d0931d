#pragma once
// What every small form sets up the same way: object name, modality,
// initial size and caption.
#include <QDialog>

namespace qel {

void initDialogForm(QDialog& dialog, const char* name, bool modal, int width, int height, const char* caption);

}  // namespace qel
