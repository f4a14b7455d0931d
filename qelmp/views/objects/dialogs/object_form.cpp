/*
 * Passes a derived form's object name and caption to initDialogForm as the dialog is constructed.
 */
#include "qelmp/views/objects/dialogs/object_form.h"

#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

ObjectForm::ObjectForm(QWidget* parent, const char* name, const char* caption) : QDialog(parent) {
  initDialogForm(*this, name, caption);
}

void ObjectForm::processOK() { warnNotImplemented(*this, "processOK"); }

}  // namespace qel
