#include "qelmp/widgets/smalldialogs/list_choice.h"

#include <QList>
#include <QListWidget>
#include <QListWidgetItem>

namespace qel {

int chosenRow(const QListWidget& list) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  return selected.isEmpty() ? -1 : list.row(selected.front());
}

}  // namespace qel
