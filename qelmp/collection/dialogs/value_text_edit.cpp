/*
 * Formats a number through valueText() and shows it, touching the edit only when it exists and a
 * text results.
 */
#include "qelmp/collection/dialogs/value_text_edit.h"

#include <QLineEdit>
#include <string>

#include "platform/latin1.h"
#include "qelmp/collection/value_text.h"

namespace qel {

void setValueText(float value, int decimals, QLineEdit* edit) {
  std::string text;
  if (edit && valueText(value, decimals, text)) edit->setText(platform::toQString(text));
}

}  // namespace qel
