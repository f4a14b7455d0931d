#pragma once
// The main window's menus as data: every menu, its items with their command
// ids, texts and accelerators, its separators and the sub-menus it holds.
// The window builds its QMenus from this table alone.
#include <array>
#include <optional>
#include <vector>

namespace qel {

// The fixed command id of a menu item (40001..40999), the same number in the
// menus, the dispatcher, the help line and the batch command files.
using MenuCommandId = int;

// Ids the window itself needs to know.
inline constexpr MenuCommandId kNoCommand = -1;
inline constexpr MenuCommandId kCmdExit = 40016;
inline constexpr MenuCommandId kCmdRecentFile0 = 40008;       // + slot 0..7
inline constexpr MenuCommandId kCmdWindowProperties = 40250;  // + window 1..20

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
};

struct MenuDef {
  MenuKey key;
  const char* title;  // menu-bar title or sub-menu entry text; "" for context menus
  bool inMenuBar;     // reached from the menu bar: its accelerators work wherever the pointer is
  std::vector<MenuEntry> entries;
};

// All menus, sub-menus before the menus that hold them, the menu-bar menus
// in the order of the bar.
const std::vector<MenuDef>& menuTable();
const MenuDef& menuDef(MenuKey key);

// The command groups that run the menu commands.
enum class CommandGroupKey {
  MapAndView,   // the station map, the data windows, sections, the layout and its objects
  Window,       // the collection opened and closed, batch files, editors, help
  Collection,   // the collection's stations, variables, configuration and companion files
  InputOutput,  // import, export, printing, pictures and the clipboard
};
inline constexpr int kCommandGroupCount = 4;

// The group that runs command id; none for an id no group runs.
std::optional<CommandGroupKey> commandGroupOf(MenuCommandId id);

struct ImportSubMenu {
  const char* title;
  MenuCommandId singleFile;
  MenuCommandId multipleFiles;
};
extern const std::array<ImportSubMenu, kImportSubMenuCount> kImportSubMenus;

}  // namespace qel
