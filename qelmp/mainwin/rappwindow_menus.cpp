// The main window's menus, built from the menu table: each item is a QAction
// carrying its command id. Activating an item stores the id and dispatches it;
// hovering shows the item's help in the status bar.
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/mainwin/filepaths.h"
#include "qelmp/mainwin/menuenabling.h"
#include "qelmp/mainwin/menuhelp.h"
#include "qelmp/mainwin/rappwindow.h"

namespace qel {
namespace {

bool isMenuBarTitle(MenuKey key) { return static_cast<int>(key) <= static_cast<int>(MenuKey::Help); }
bool isImportSubMenu(MenuKey key) { return static_cast<int>(key) >= static_cast<int>(MenuKey::ImpSub0); }

bool holdsShortcut(const MenuDef& def, const MenuEntry& entry, const QKeySequence& keys) {
  return def.inMenuBar && entry.kind == MenuEntry::Command && QKeySequence(entry.accelerator) == keys;
}

// Whether an item's accelerator becomes a window shortcut. Context menus only
// show theirs, so plain keys ('R', 'X', 'Y', ...) keep their meaning on the
// main window. A key sequence that several menu-bar items share goes to one of
// them only, one that the File menu shares to the other menu (the File menu
// is empty until it first opens), and none that a menu-bar title's mnemonic
// uses: an ambiguous shortcut would work for none of its holders.
bool isWindowShortcut(const MenuDef& def, const MenuEntry& entry) {
  if (!def.inMenuBar || !*entry.accelerator) return false;
  const QKeySequence keys(entry.accelerator);
  for (const MenuDef& other : menuTable())
    if (isMenuBarTitle(other.key) && QKeySequence::mnemonic(other.title) == keys) return false;
  for (const bool fileMenu : {false, true})
    for (const MenuDef& other : menuTable()) {
      if ((other.key == MenuKey::File) != fileMenu) continue;
      for (const MenuEntry& e : other.entries)
        if (holdsShortcut(other, e, keys)) return &e == &entry;
    }
  return false;
}

}  // namespace

void RAppWindow::clearPopupPointers() { menus.fill(nullptr); }

void RAppWindow::deletePopupMenus() {
  for (QMenu* m : menus) delete m;
  clearPopupPointers();
  // The bar's separators would pile up with each rebuild.
  if (menuBar) menuBar->clear();
}

void RAppWindow::createMenuBar() {
  for (const MenuDef& def : menuTable()) {
    auto* m = new QMenu(this);
    m->setTitle(isMenuBarTitle(def.key) ? tr(def.title) : QString::fromLatin1(def.title));
    menus[static_cast<size_t>(def.key)] = m;
    connect(m, &QMenu::hovered, this, [this](QAction* action) { showMenuHelp(action->data().toInt()); });
    connect(m, &QMenu::aboutToHide, this, &RAppWindow::clearMenuHelp);
    // The File menu and Window Properties are filled each time they open;
    // every menu sets its items' states as it opens.
    if (def.key == MenuKey::File) {
      connect(m, &QMenu::aboutToShow, this, &RAppWindow::setMenuFile);
    } else if (def.key == MenuKey::WinPr) {
      connect(m, &QMenu::aboutToShow, this, &RAppWindow::setMenuWinPr);
    } else {
      fillMenu(def.key);
      const MenuKey enabling = isImportSubMenu(def.key) ? MenuKey::Imp : def.key;
      if (!menuEnabling(enabling).empty())
        connect(m, &QMenu::aboutToShow, this, [this, enabling] { enableMenu(enabling); });
    }
    if (isMenuBarTitle(def.key)) {
      menuBar->addMenu(m);
      if (def.key != MenuKey::Help) menuBar->addSeparator();
    }
  }
}

void RAppWindow::setMenuFile() {
  // Save As and Print of the menu bar take the whole canvas, whichever
  // window the pointer crossed last on its way to the menu.
  hitWindow = menuWindow = -1;
  fillMenu(MenuKey::File);
  enableMenu(MenuKey::File);
}

void RAppWindow::setMenuWinPr() {
  fillMenu(MenuKey::WinPr);
  enableMenu(MenuKey::WinPr);
}

void RAppWindow::enableMenu(MenuKey key) {
  std::vector<QMenu*> targets{menu(key)};
  if (key == MenuKey::Imp)
    for (int i = 0; i < kImportSubMenuCount; ++i) targets.push_back(menu(importSubMenu(i)));
  const CommandState state = commandState();
  for (QMenu* target : targets)
    for (QAction* action : target->actions()) {
      if (action->isSeparator() || action->menu()) continue;
      const MenuCommandId id = action->data().toInt();
      for (const EnableItems& items : menuEnabling(key)) {
        if (id < items.first || id > items.last) continue;
        const int context = items.context == EnableContext::MenuWindow      ? menuWindow
                            : items.context == EnableContext::StripVariable ? selectedStripVariable()
                                                                            : 0;
        action->setEnabled(isCommandEnabled(state, id, context));
        break;
      }
    }
}

void RAppWindow::fillMenu(MenuKey key) {
  const MenuDef& def = menuDef(key);
  QMenu* target = menu(key);
  target->clear();
  for (const MenuEntry& entry : def.entries) {
    switch (entry.kind) {
      case MenuEntry::Command:
        addCommand(target, def, entry, QString::fromLatin1(entry.text));
        break;
      case MenuEntry::Exit:
        addExit(target);
        break;
      case MenuEntry::Separator:
        target->addSeparator();
        break;
      case MenuEntry::SubMenu:
        target->addMenu(menu(entry.subMenu));
        break;
      case MenuEntry::RecentFiles:
        recentMenuCount = 0;
        for (int slot = 0; slot < kRecentFileCount; ++slot) {
          const std::string& path = settings.recentFiles[slot];
          if (path.empty()) continue;
          const MenuEntry recent{MenuEntry::Command, kCmdRecentFile0 + slot, "", "", MenuKey::File};
          addCommand(target, def, recent, toQPath(path).replace('&', "&&"));  // a path's '&' is no mnemonic
          ++recentMenuCount;
        }
        if (recentMenuCount > 0) target->addSeparator();
        break;
      case MenuEntry::WindowItems: {
        const bool windowsShown = collection.isOpen && runState == kRunIdle && viewMode >= 0;
        const int count = windowsShown ? dataWindowCount(viewMode) : 0;
        for (int k = 1; k <= count; ++k) {
          const MenuEntry window{MenuEntry::Command, kCmdWindowProperties + k, "", "", MenuKey::File};
          addCommand(target, def, window, platform::toQString(platform::cformat(entry.text, k)));
        }
        break;
      }
    }
  }
}

void RAppWindow::addCommand(QMenu* target, const MenuDef& def, const MenuEntry& entry, const QString& text) {
  QAction* action = target->addAction(text);
  action->setData(entry.id);
  if (isWindowShortcut(def, entry))
    action->setShortcut(QKeySequence(entry.accelerator));
  else if (*entry.accelerator)
    action->setText(text + '\t' + entry.accelerator);
  const MenuCommandId id = entry.id;
  connect(action, &QAction::triggered, this, [this, id] {
    getSelectedID(id);
    processMenuItem();
  });
}

void RAppWindow::addExit(QMenu* target) {
  QAction* action = target->addAction("&Exit");
  action->setData(kCmdExit);
  // Exit is not dispatched: closing every window runs the main window's close handling.
  connect(action, &QAction::triggered, this, [this] {
    getSelectedID(kCmdExit);
    QApplication::closeAllWindows();
  });
}

void RAppWindow::getSelectedID(int id) { selectedId = id; }

void RAppWindow::showMenuHelp(int id) {
  messageLabel->setText(QString::fromLatin1(menuHelpText(id)));
  messageLabel->repaint();
}

void RAppWindow::clearMenuHelp() {
  messageLabel->setText(lastStatusText);
  messageLabel->repaint();
}

}  // namespace qel
