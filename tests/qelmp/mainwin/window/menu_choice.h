#pragma once
// A command chosen as the user chooses it: the menu opened as a popup
// (which runs what opening it runs, the enabling of its items), the item
// made current and Return pressed; the command has run when this returns.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace qel::test {

inline void pressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
}

// The sub-menu of menu titled title (mnemonic marks ignored); null when absent.
inline QMenu* subMenu(QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions())
    if (action->menu() && action->text().remove('&') == title) return action->menu();
  return nullptr;
}

// Opens menu, walks into the sub-menu titled sub when one is given, and
// chooses the item with command id there. False when the item is absent
// or disabled: the user could not choose it, and nothing ran.
inline bool chooseMenuItem(QMenu* menu, int id, const QString& sub = {}) {
  menu->popup(QPoint(10, 10));
  QMenu* target = menu;
  if (!sub.isEmpty()) {
    target = subMenu(menu, sub);
    if (!target) {
      menu->close();
      return false;
    }
    menu->setActiveAction(target->menuAction());
    pressKey(menu, Qt::Key_Right);
    if (!target->isVisible()) target->popup(QPoint(20, 20));
  }
  QAction* item = nullptr;
  for (QAction* action : target->actions())
    if (!action->menu() && !action->isSeparator() && action->data().toInt() == id) item = action;
  if (!item || !item->isEnabled()) {
    target->close();
    menu->close();
    return false;
  }
  target->setActiveAction(item);
  pressKey(target, Qt::Key_Return);
  return true;
}

}  // namespace qel::test
