/*
 * Finds the menu item behind a key press by searching the menu table in a fixed order: menu-bar
 * menus, the context menu at the pointer, then the canvas background's menu. Keys are compared as
 * QKeySequence values, not as text.
 */
#include "qelmp/mainwin/menushortcuts.h"

#include <algorithm>

namespace qel {
namespace {

// The item of menu `key`, or of a sub-menu it holds, that shows keys.
MenuItemRef heldBy(MenuKey key, const QKeySequence& keys) {
  // Goes depth first in the order of the entries, so the first match wins; menus must not contain
  // each other in a circle.
  for (const MenuEntry& e : menuDef(key).entries) {
    if (e.kind == MenuEntry::SubMenu) {
      if (const MenuItemRef inner = heldBy(e.subMenu, keys); inner.id != kNoCommand) return inner;
    } else if (e.kind == MenuEntry::Command && *e.accelerator && QKeySequence(e.accelerator) == keys) {
      // Names the menu that really holds the item: Ctrl+G asked of Map yields MapExtras.
      return {key, e.id};
    }
  }
  return {};
}

}  // namespace

std::vector<QKeySequence> menuShortcutKeys() {
  std::vector<QKeySequence> keys;
  for (const MenuDef& def : menuTable())
    for (const MenuEntry& e : def.entries) {
      if (e.kind != MenuEntry::Command || !*e.accelerator) continue;
      const QKeySequence k(e.accelerator);
      // Several menus show the same keys, such as Ctrl+N in File and Collection; they are kept
      // once.
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
  return keys;
}

MenuItemRef shortcutItem(const QKeySequence& keys, MenuKey context) {
  for (const MenuDef& def : menuTable())
    if (def.inMenuBar)
      if (const MenuItemRef item = heldBy(def.key, keys); item.id != kNoCommand) return item;
  if (const MenuItemRef item = heldBy(context, keys); item.id != kNoCommand) return item;
  // Ctrl+F shows the order: no menu-bar menu has it, over the map it is FullDomain, over the text
  // strip it falls through to the background's FullRange.
  return heldBy(MenuKey::Bckgrd, keys);
}

}  // namespace qel
