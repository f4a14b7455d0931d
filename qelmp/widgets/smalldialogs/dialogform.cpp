#include "qelmp/widgets/smalldialogs/dialogform.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

namespace qel {

void initDialogForm(QDialog& dialog, const char* name, bool modal, int width, int height, const char* caption) {
  dialog.setObjectName(name);
  dialog.setModal(modal);
  dialog.resize(width, height);
  dialog.setWindowTitle(QString::fromLatin1(caption));
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(name);
  button->setGeometry(x, y, w, 28);
  return button;
}

ListPane makeListPane(QWidget* parent, const char* title, const char* buttonText, int x, int y, int w) {
  ListPane pane{};
  pane.group = new QGroupBox(QString::fromLatin1(title), parent);
  pane.group->setGeometry(x, y, w, 290);
  pane.list = new QListWidget(pane.group);
  pane.list->setGeometry(10, 25, w - 20, 215);
  pane.button = makeButton(pane.group, buttonText, buttonText, (w - 90) / 2, 250);
  return pane;
}

}  // namespace qel
