#include "qelmp/collection/dialogs/dialog_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qel {

QPushButton* namedButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right) {
  auto* row = new QHBoxLayout;
  for (QPushButton* b : left) row->addWidget(b);
  row->addStretch();
  for (QPushButton* b : right) row->addWidget(b);
  return row;
}

}  // namespace qel
