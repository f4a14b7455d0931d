// The accelerators the menus show work as keys of the main window: a key
// acts as a click on the item it stands for where the pointer is, and the
// command rules decide as for the click.
#include <QAction>
#include <QMenu>
#include <QShortcut>

#include "platform/nested_events.h"
#include "qelmp/mainwin/menushortcuts.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"

namespace qel {

void RAppWindow::createMenuShortcuts() {
  for (const QKeySequence& keys : menuShortcutKeys()) {
    auto* shortcut = new QShortcut(keys, this);
    // Held down, a key would run its command again and again.
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, [this, keys] { runShortcut(keys); });
  }
}

void RAppWindow::runShortcut(const QKeySequence& keys) {
  // A release that went to a dialog the last item opened is not waited for.
  menuState_.keyOfItem = 0;
  if (platform::insideNestedEvents()) return;
  const MenuItemRef item = shortcutItem(keys, contextMenuAtPointer());
  QMenu* holder = item.id == kNoCommand ? nullptr : menu(item.menu);
  if (!holder) return;
  // The File menu gets its items when it first opens.
  if (item.menu == MenuKey::File && holder->isEmpty()) fillMenu(MenuKey::File);
  for (QAction* action : holder->actions())
    if (!action->menu() && !action->isSeparator() && action->data().toInt() == item.id) {
      // Its release belongs to the item: a plain key keeps no meaning of its own then.
      menuState_.keyOfItem = keys[0].key();
      emit action->triggered();
      return;
    }
}

}  // namespace qel
