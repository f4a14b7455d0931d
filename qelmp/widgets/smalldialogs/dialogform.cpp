/*
 * Applies the common dialog settings and builds buttons and list panes as children of a given
 * parent, which deletes them with itself. The other builders go through makeButton, so the button
 * height is set in one place.
 */
#include "qelmp/widgets/smalldialogs/dialogform.h"

#include <QGroupBox>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace qel {

void initDialogForm(QDialog& dialog, const char* name, bool modal, int width, int height, const char* caption) {
  dialog.setObjectName(name);
  dialog.setModal(modal);
  dialog.resize(width, height);
  dialog.setWindowTitle(QString::fromLatin1(caption));
}

void initDialogForm(QDialog& dialog, const char* name, const char* caption) {
  dialog.setObjectName(name);
  dialog.setWindowTitle(QString::fromLatin1(caption));
  dialog.setModal(true);
}

void warnNotImplemented(const QObject& form, const char* slot) {
  // The temporary behind qPrintable lives until the end of this statement, long enough for the
  // call.
  qWarning("%s::%s(): Not implemented yet!", qPrintable(form.objectName()), slot);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* text, int x, int y, int w) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setObjectName(name);
  button->setGeometry(x, y, w, 28);
  return button;
}

QPushButton* makeOkButton(QWidget* parent, const char* name, int x, int y, int w) {
  QPushButton* button = makeButton(parent, name, "OK", x, y, w);
  button->setDefault(true);
  return button;
}

ListPane makeListPane(QWidget* parent, const char* title, const char* buttonText, int x, int y, int w) {
  ListPane pane{};
  pane.group = new QGroupBox(QString::fromLatin1(title), parent);
  pane.group->setGeometry(x, y, w, 290);
  pane.list = new QListWidget(pane.group);
  pane.list->setGeometry(10, 25, w - 20, 215);
  // Coordinates are relative to the group box. The 90 is makeButton's default width, so the two
  // must change together; a pane 200 wide puts the button at x 55. The button text doubles as its
  // object name.
  pane.button = makeButton(pane.group, buttonText, buttonText, (w - 90) / 2, 250);
  return pane;
}

}  // namespace qel
