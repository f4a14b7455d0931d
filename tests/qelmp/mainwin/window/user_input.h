#pragma once
// The user's hands on the real main window: a command chosen from its menu
// bar (menu_clicks.h), a modal dialog run as the program runs it (exec,
// events live) while a script acts on it, and keys and clicks sent where
// the user's go.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QModelIndex>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"

namespace qel::test {

// The main window on the screen and the active window.
inline void showMainWindow(RAppWindow& window) {
  if (!window.isVisible()) window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
}

// The command id of the menu-bar menu key, clicked in the opened menu with
// the main window active; returns when the command has run.
inline void chooseCommand(RAppWindow& window, MenuKey key, int id) {
  ASSERT_NO_FATAL_FAILURE(showMainWindow(window));
  ASSERT_TRUE(chooseFromMenuBar(window, key, MenuPath{id})) << "item " << id << " is not shown or is disabled";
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
