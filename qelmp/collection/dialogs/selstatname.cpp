/*
 * Builds the fixed-size form for choosing a station by cruise, label and type, and connects its
 * buttons and combo box to virtual slots. The versions here only log a warning; a derived class
 * supplies the behaviour. The order of the connections matters, because Qt calls the slots of a
 * signal in the order they were connected.
 */
#include "qelmp/collection/dialogs/selstatname.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"

namespace qel {
namespace {

// The parent owns the label, so a caller may ignore the returned pointer.
QLabel* rightLabel(QWidget* parent, const char* name, const char* text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(geometry);
  return label;
}

}  // namespace

selstatname::selstatname(QWidget* parent) : QDialog(parent) {
  initDialogForm(*this, "selstatname", "Select Station by Name");
  setFixedSize(387, 187);
  const char* names[3] = {"PushButton1", "PushButton2", "PushButton3"};
  // The rightmost button ends at 300 + 80 = 380, level with the combo box at 110 + 270.
  const QRect places[3] = {{190, 150, 80, 30}, {300, 150, 80, 30}, {20, 150, 80, 30}};
  const PlacedButtons buttons = placedButtons(this, names, places);
  PushButton1 = buttons.ok;
  PushButton2 = buttons.cancel;
  PushButton3 = buttons.help;
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(false);
  ComboBox1->setGeometry(110, 20, 270, 22);
  LineEdit1 = makeWidget<QLineEdit>(this, "LineEdit1", 110, 60, 270, 22);
  LineEdit2 = makeWidget<QLineEdit>(this, "LineEdit2", 110, 100, 60, 22);
  rightLabel(this, "TextLabel1", "Cruise Label:", {10, 20, 90, 20});
  rightLabel(this, "TextLabel2", "Station Label:", {10, 60, 90, 20});
  rightLabel(this, "TextLabel3", "Type:", {30, 100, 70, 20});
  // These calls form a chain and must stay in this order: PushButton1, PushButton2, the combo box,
  // the two line edits, then PushButton3.
  setTabOrder(PushButton1, PushButton2);
  setTabOrder(PushButton2, ComboBox1);
  setTabOrder(ComboBox1, LineEdit1);
  setTabOrder(LineEdit1, LineEdit2);
  setTabOrder(LineEdit2, PushButton3);

  // accept() runs before processOK(), so the dialog is already hidden when the station is
  // selected. Under exec() the caller still resumes only after both slots have returned. Cancel
  // works the other way round, with processCancel() before reject().
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
  connect(PushButton1, &QPushButton::clicked, this, &selstatname::processOK);
  connect(PushButton3, &QPushButton::clicked, this, &selstatname::processHelp);
  connect(PushButton2, &QPushButton::clicked, this, &selstatname::processCancel);
  connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
  // activated() is emitted for a choice by the user, not for setCurrentIndex(), so code that sets
  // the index has to do the follow-up work itself.
  connect(ComboBox1, &QComboBox::activated, this, &selstatname::processLBSelChange);
}

void selstatname::processCancel() { qWarning("selstatname::processCancel(): Not implemented yet!"); }
void selstatname::processHelp() { qWarning("selstatname::processHelp(): Not implemented yet!"); }
void selstatname::processLBSelChange() { qWarning("selstatname::processLBSelChange(): Not implemented yet!"); }
void selstatname::processOK() { qWarning("selstatname::processOK(): Not implemented yet!"); }

}  // namespace qel
