/*
 * Builds the fixed-size form with one line edit for a station's sequence number. OK and Help lead
 * to virtual slots that a derived class overrides; the versions here only log a warning.
 */
#include "qelmp/collection/dialogs/selstatnumber.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {

selstatnumber::selstatnumber(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "selstatnumber", "Select Station by Number");
  setFixedSize(403, 148);
  const char* names[3] = {"PushButton1", "PushButton2", "PushButton3"};
  // The rightmost button ends at 310 + 80 = 390, inside the fixed width of 403.
  const QRect places[3] = {{200, 110, 80, 30}, {310, 110, 80, 30}, {20, 110, 80, 30}};
  const PlacedButtons buttons = placedButtons(this, names, places);
  PushButton1 = buttons.ok;
  PushButton2 = buttons.cancel;
  PushButton3 = buttons.help;
  LineEdit1 = makeWidget<QLineEdit>(this, "LineEdit1", 170, 40, 160, 22);
  auto* label = new QLabel("Internal Sequence No.:", this);
  label->setObjectName("TextLabel5");
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(10, 40, 150, 20);
  // The chain begins at the line edit, so the number can be typed and then confirmed with the
  // keyboard.
  setTabOrder(LineEdit1, PushButton1);
  setTabOrder(PushButton1, PushButton2);
  setTabOrder(PushButton2, PushButton3);

  connect(PushButton3, &QPushButton::clicked, this, &selstatnumber::processHelp);
  // Slots run in connection order: the dialog is accepted first and processOK() reads the line
  // edit afterwards, which works because hiding the dialog does not destroy its widgets.
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton1, &QPushButton::clicked, this, &selstatnumber::processOK);
  // Cancel needs no slot of its own here, as this form changes nothing before OK.
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void selstatnumber::processHelp() { qWarning("selstatnumber::processHelp(): Not implemented yet!"); }
void selstatnumber::processOK() { qWarning("selstatnumber::processOK(): Not implemented yet!"); }

}  // namespace qel
