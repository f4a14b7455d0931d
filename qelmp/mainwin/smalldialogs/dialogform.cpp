/*
 * Applies the common settings of a small dialog in one call.
 */
#include "qelmp/mainwin/smalldialogs/dialogform.h"

namespace qel {

void initDialogForm(QDialog& dialog, const char* name, bool modal, int width, int height, const char* caption) {
  dialog.setObjectName(name);
  dialog.setModal(modal);
  dialog.resize(width, height);
  // Captions are read as Latin-1, not UTF-8.
  dialog.setWindowTitle(QString::fromLatin1(caption));
}

}  // namespace qel
