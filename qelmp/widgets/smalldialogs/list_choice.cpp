/*
 * Takes a choice from the selection, not from the current row, and lets the OK button's enabled
 * state follow it.
 */
#include "qelmp/widgets/smalldialogs/list_choice.h"

#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QObject>
#include <QPushButton>

namespace qel {

int chosenRow(const QListWidget& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.front());
}

void enableWhileChosen(QListWidget& list, QPushButton& ok) {
  const auto follow = [&list, &ok] { ok.setEnabled(chosenRow(list) >= 0); };
  QObject::connect(&list, &QListWidget::itemSelectionChanged, &ok, follow);
  // The signal reports later changes only, so the starting state is set here.
  follow();
}

}  // namespace qel
