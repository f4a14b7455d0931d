#pragma once
// The main window's menus as data: every menu, its items with their command
// ids, texts and accelerators, its separators and the sub-menus it holds.
// The window builds its QMenus from this table alone.
#include <array>
#include <optional>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menucommands.h"

namespace qel {

// No menu command chosen.
inline constexpr MenuCommandId kNoCommand = -1;

// Every popup menu of the main window.
enum class MenuKey {
  File,
  Coll,
  Conf,
  Imp,
  Exp,
  Util,
  Help,
  Bckgrd,
  Map,
  DatWin,
  TxtWin,
  GLay,
  GObjEdt,
  Template,
  WinPr,
  DatWinExtras,
  MapExtras,
  Sect,
  GObjAdd,
  ImpSub0,  // the thirteen import sub-menus follow in the order of kImportSubMenus
};
inline constexpr int kImportSubMenuCount = 13;
inline constexpr int kPopupMenuCount = static_cast<int>(MenuKey::ImpSub0) + kImportSubMenuCount;

inline MenuKey importSubMenu(int index) { return static_cast<MenuKey>(static_cast<int>(MenuKey::ImpSub0) + index); }

// What the command rules are asked with for an item when its menu opens.
enum class EnableContext {
  None,           // 0
  MenuWindow,     // the window the context menu was opened for
  StripVariable,  // the variable of the selected text-strip field (0 none)
  Kept,           // opening the menu leaves the item as it is
};

struct MenuEntry {
  enum Kind {
    Command,  // an item that runs its command
    Exit,     // "&Exit": closes all windows instead of dispatching
    Separator,
    SubMenu,      // inserts another menu under its title
    RecentFiles,  // the File menu's recent files, and a separator after them when there are any
    WindowItems,  // Window Properties: one item per data window of the current view mode
  };
  Kind kind = Command;
  MenuCommandId id = 0;
  const char* text = "";
  const char* accelerator = "";  // Qt key sequence in portable text; "" for none
  MenuKey subMenu = MenuKey::File;
  std::optional<EnableContext> enabling;  // none: the menu's own
};

struct MenuDef {
  MenuKey key;
  const char* title;  // menu-bar title or sub-menu entry text; "" for context menus
  bool inMenuBar;     // reached from the menu bar: its accelerators work wherever the pointer is
  std::vector<MenuEntry> entries;
  EnableContext enabling = EnableContext::None;  // of the items that name none of their own
};

// All menus, sub-menus before the menus that hold them, the menu-bar menus
// in the order of the bar.
const std::vector<MenuDef>& menuTable();
const MenuDef& menuDef(MenuKey key);

struct ImportSubMenu {
  const char* title;
  MenuCommandId singleFile;
  MenuCommandId multipleFiles;
};
extern const std::array<ImportSubMenu, kImportSubMenuCount> kImportSubMenus;

}  // namespace qel
