#pragma once
// The user's hands on the real main window: a command chosen from its menu
// bar (the title clicked open, the item made active, Return pressed, so
// that the opened menu's own QAction runs it), a modal dialog run as the
// program runs it (exec, events live) while a script acts on it, and keys
// and clicks sent where the user's go.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"

namespace qel::test {

// The main window on the screen and the active window.
inline void showMainWindow(RAppWindow& window) {
  if (!window.isVisible()) window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
}

// The command id of the menu-bar menu key, chosen from the opened menu;
// returns when the command has run and the menu has closed.
inline void chooseFromMenuBar(RAppWindow& window, MenuKey key, int id) {
  ASSERT_NO_FATAL_FAILURE(showMainWindow(window));
  QMenu* menu = window.menu(key);
  ASSERT_NE(menu, nullptr);
  QMenuBar* bar = window.menuBar;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << "the menu did not open";
  QAction* item = nullptr;
  for (QAction* action : menu->actions())
    if (!action->menu() && !action->isSeparator() && action->data().toInt() == id) item = action;
  ASSERT_NE(item, nullptr) << "no item " << id;
  ASSERT_TRUE(item->isEnabled()) << "item " << id << " is disabled";
  menu->setActiveAction(item);
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); })) << "the menu stayed open";
  QCoreApplication::processEvents();
}

// Runs dialog modal as the program does while script acts on it from the
// dialog's own event loop; the script ends by closing the dialog (a dialog
// it leaves open is cancelled). Returns what exec returns.
inline int execScripted(QDialog& dialog, std::function<void()> script) {
  QTimer::singleShot(0, &dialog, [&dialog, script] {
    dialog.activateWindow();
    if (QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; })) script();
    else ADD_FAILURE() << "the dialog did not become the active window";
    if (dialog.isVisible()) dialog.reject();
  });
  return dialog.exec();
}

// A key pressed where the keyboard focus is (the active window without one).
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  ASSERT_NE(target, nullptr) << "no window has the keyboard";
  QTest::keyClick(target, key, modifiers);
}

// A click on a line of a list or on a button, as the mouse gives it.
inline void clickRow(QAbstractItemView& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QModelIndex index = list.model()->index(row, 0, list.rootIndex());
  list.scrollTo(index);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, list.visualRect(index).center());
}
inline void clickWidget(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }

// The row of a list whose text (Latin-1) begins with text; -1 when none does.
inline int rowStarting(const QListWidget& list, const std::string& text) {
  for (int r = 0; r < list.count(); ++r)
    if (list.item(r)->text().toLatin1().toStdString().rfind(text, 0) == 0) return r;
  return -1;
}

}  // namespace qel::test
