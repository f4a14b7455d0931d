#pragma once
// The accelerators the menus show, as keys of the main window: which item a
// key stands for depends on where the pointer is, as the context menu that a
// right click there would open lists it.
#include <QKeySequence>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"

namespace qel {

// Every key sequence that some menu shows, once each.
std::vector<QKeySequence> menuShortcutKeys();

// A menu item: the menu that holds it and its command.
struct MenuItemRef {
  MenuKey menu = MenuKey::File;
  MenuCommandId id = kNoCommand;
};

// The item that keys stand for while `context` is the context menu at the
// pointer: an item of a menu-bar menu wherever the pointer is, else the item
// of the context menu (or of a sub-menu it holds), else the item of the
// canvas background's menu; id kNoCommand when no menu there shows the keys.
// A plain key that the main window reads itself (its Y) keeps that meaning
// only where no menu at the pointer shows it: the keys a menu shows do
// what its item does.
MenuItemRef shortcutItem(const QKeySequence& keys, MenuKey context);

}  // namespace qel
