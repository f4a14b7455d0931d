/*
 * Builds the OK, Cancel and Help buttons of dialog forms, either at fixed positions or in a layout
 * row. Both ways create the buttons through namedButton() and make OK the default. Only the layout
 * way also connects OK to accept(); connecting Cancel and Help is left to the form.
 */
#include "qelmp/collection/dialogs/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QObject>
#include <QPushButton>
#include <QRect>

namespace qel {

QPushButton* namedButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

PlacedButtons placedButtons(QWidget* parent, const char* names[3], const QRect geometry[3]) {
  const char* texts[3] = {"OK", "Cancel", "Help"};
  QPushButton* buttons[3];
  // names and geometry are read in the order of texts: 0 is OK, 1 Cancel, 2 Help.
  for (int i = 0; i < 3; ++i) {
    buttons[i] = namedButton(parent, names[i], texts[i]);
    buttons[i]->setGeometry(geometry[i]);
  }
  buttons[0]->setDefault(true);
  return {buttons[0], buttons[1], buttons[2]};
}

void addOkCancelHelpRow(QDialog* dialog, QBoxLayout* layout, const char* const names[3], QPushButton** ok,
                        QPushButton** cancel, QPushButton** help) {
  *ok = namedButton(dialog, names[0], "OK");
  (*ok)->setDefault(true);
  *cancel = namedButton(dialog, names[1], "Cancel");
  *help = namedButton(dialog, names[2], "Help");
  layout->addLayout(buttonRow({*help}, {*ok, *cancel}));
  QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right) {
  // The row has no parent until the caller adds it to a layout, which then owns it.
  auto* row = new QHBoxLayout;
  for (QPushButton* b : left) row->addWidget(b);
  row->addStretch();
  for (QPushButton* b : right) row->addWidget(b);
  return row;
}

}  // namespace qel
