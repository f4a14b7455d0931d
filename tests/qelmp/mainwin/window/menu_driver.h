#pragma once
// Commands chosen as a user chooses them: a menu of the menu bar opened by
// a click on its title, sub-menus opened by clicks on their items, and the
// item clicked, so that its QAction fires from the open menu; a context menu
// of the canvas opened by a right click over a window and its item clicked
// while the menu runs. Every step goes through the event loop.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "qelmp/draw/canvas.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"

namespace qel::test {

constexpr int kMenuWaitMs = 5000;

// The item of menu that runs command id (not of its sub-menus); null when absent.
inline QAction* menuItem(QMenu* menu, int id) {
  for (QAction* action : menu->actions())
    if (!action->menu() && !action->isSeparator() && action->data().toInt() == id) return action;
  return nullptr;
}

// Clicks the item of an open menu. False when the item is missing or greyed.
inline bool clickMenuItem(QMenu* menu, QAction* item) {
  if (!item || !item->isEnabled() || !menu->isVisible()) return false;
  const QPoint at = menu->actionGeometry(item).center();
  QTest::mouseMove(menu, at);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
  return true;
}

// A click on the window's frame makes it the active window.
inline void activate(QWidget& window) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kMenuWaitMs));
}

// Opens the sub-menu item of an open menu by clicking it.
inline bool openSubMenu(QMenu* parent, QMenu* sub) {
  const QPoint at = parent->actionGeometry(sub->menuAction()).center();
  QTest::mouseMove(parent, at);
  QTest::mouseClick(parent, Qt::LeftButton, Qt::NoModifier, at);
  return QTest::qWaitFor([sub] { return sub->isVisible(); }, kMenuWaitMs);
}

// Command id from the menu bar: path[0] is the menu-bar menu, the rest the
// sub-menus down to the item.
inline void chooseFromMenuBar(RAppWindow& window, const std::vector<MenuKey>& path, int id) {
  QMenu* menu = window.menu(path.front());
  ASSERT_NE(menu, nullptr);
  const QRect title = window.menuState().menuBar->actionGeometry(menu->menuAction());
  ASSERT_FALSE(title.isEmpty()) << "the menu's title shows in the menu bar";
  // The menu bar opens menus of the active window only.
  ASSERT_NO_FATAL_FAILURE(activate(window));
  QTest::mouseClick(window.menuState().menuBar, Qt::LeftButton, Qt::NoModifier, title.center());
  ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, kMenuWaitMs)) << "the menu opened";
  for (size_t k = 1; k < path.size(); ++k) {
    QMenu* sub = window.menu(path[k]);
    ASSERT_TRUE(openSubMenu(menu, sub)) << "sub-menu " << k << " opened";
    menu = sub;
  }
  ASSERT_TRUE(clickMenuItem(menu, menuItem(menu, id))) << "item " << id << " is there and enabled";
  QTest::qWait(1);
}

// Command id from the context menu that a right click at canvas pixel at
// opens (the data-window menu over a data window, the map menu over the
// map, ...); sub leads to the item's sub-menu when it lies in one.
inline void chooseFromCanvasMenu(RAppWindow& window, QPoint at, MenuKey key, int id, const MenuKey* sub = nullptr) {
  bool chosen = false;
  QTimer poll;
  QElapsedTimer clock;
  clock.start();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMenu* menu = window.menu(key);
    const bool open = menu && menu->isVisible();
    if (!open && clock.elapsed() < kMenuWaitMs) return;
    poll.stop();
    if (open && sub && openSubMenu(menu, window.menu(*sub))) menu = window.menu(*sub);
    if (open) chosen = clickMenuItem(menu, menuItem(menu, id));
    // A menu left open would hold the test in its loop.
    if (!chosen && QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
  });
  poll.start(5);
  QTest::mouseMove(window.canvas(), at);
  QTest::mouseClick(window.canvas(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_TRUE(chosen) << "item " << id << " chosen from the context menu";
  QTest::qWait(1);
}

}  // namespace qel::test
