// The main window's menus, built from the menu table: each item is a QAction
// carrying its command id. Activating an item stores the id and dispatches it;
// hovering shows the item's help in the status bar.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/menuenabling.h"
#include "qelmp/mainwin/menuhelp.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/session/programsettings.h"

namespace qel {
namespace {

bool isMenuBarTitle(MenuKey key) { return static_cast<int>(key) <= static_cast<int>(MenuKey::Help); }
bool isImportSubMenu(MenuKey key) { return static_cast<int>(key) >= static_cast<int>(MenuKey::ImpSub0); }

}  // namespace

void RAppWindow::clearPopupPointers() { menuState_.menus.fill(nullptr); }

void RAppWindow::deletePopupMenus() {
  for (QMenu* m : menuState_.menus) delete m;
  clearPopupPointers();
  // The bar's separators would pile up with each rebuild.
  if (menuState_.menuBar) menuState_.menuBar->clear();
}

void RAppWindow::createMenuBar() {
  for (const MenuDef& def : menuTable()) {
    auto* m = new QMenu(this);
    m->setTitle(isMenuBarTitle(def.key) ? tr(def.title) : QString::fromLatin1(def.title));
    menuState_.menus[static_cast<size_t>(def.key)] = m;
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
      menuState_.menuBar->addMenu(m);
      if (def.key != MenuKey::Help) menuState_.menuBar->addSeparator();
    }
  }
}

void RAppWindow::setMenuFile() {
  // Save As and Print of the menu bar take the whole canvas, whichever
  // window the pointer crossed last on its way to the menu.
  pointer_.hitWindow = pointer_.menuWindow = -1;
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
        const int context = items.context == EnableContext::MenuWindow      ? pointer_.menuWindow
                            : items.context == EnableContext::StripVariable ? viewHooks_.selectedStripVariable()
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
        addCommand(target, entry, QString::fromLatin1(entry.text));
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
        menuState_.recentMenuCount = 0;
        for (int slot = 0; slot < kRecentFileCount; ++slot) {
          const std::string& path = session_.settings.recentFiles[slot];
          if (path.empty()) continue;
          const MenuEntry recent{MenuEntry::Command, cmd::RecentFile + slot, "", "", MenuKey::File, {}};
          addCommand(target, recent, toQPath(path).replace('&', "&&"));  // a path's '&' is no mnemonic
          ++menuState_.recentMenuCount;
        }
        if (menuState_.recentMenuCount > 0) target->addSeparator();
        break;
      case MenuEntry::WindowItems: {
        const bool windowsShown = session_.collection.isOpen && session_.runStatus.runState() == kRunIdle &&
                                  session_.runStatus.viewMode() >= 0;
        const int count = windowsShown ? viewHooks_.dataWindowCount(session_.runStatus.viewMode()) : 0;
        for (int k = 1; k <= count; ++k) {
          const MenuEntry window{MenuEntry::Command, cmd::WindowProperties + k, "", "", MenuKey::File, {}};
          addCommand(target, window, platform::toQString(platform::cformat(entry.text, k)));
        }
        break;
      }
    }
  }
}

// An item shows its accelerator only: the keys are the window's own
// (createMenuShortcuts), since one key stands for different items of the
// context menus and the File menu is empty until it first opens.
void RAppWindow::addCommand(QMenu* target, const MenuEntry& entry, const QString& text) {
  QAction* action = target->addAction(*entry.accelerator ? text + '\t' + entry.accelerator : text);
  action->setData(entry.id);
  const MenuCommandId id = entry.id;
  connect(action, &QAction::triggered, this, [this, id] {
    getSelectedID(id);
    processMenuItem();
  });
}

void RAppWindow::addExit(QMenu* target) {
  QAction* action = target->addAction("&Exit");
  action->setData(cmd::Exit);
  // Exit is not dispatched: closing every window runs the main window's close handling.
  connect(action, &QAction::triggered, this, [this] {
    getSelectedID(cmd::Exit);
    QApplication::closeAllWindows();
  });
}

void RAppWindow::getSelectedID(int id) { menuState_.selectedId = id; }

void RAppWindow::showMenuHelp(int id) { session_.runStatus.setStatusText(menuHelpText(id)); }

void RAppWindow::clearMenuHelp() {
  session_.runStatus.setStatusText(platform::fromQString(statusParts_.lastStatusText));
}

}  // namespace qel
