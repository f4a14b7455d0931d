/*
 * Derives from the menu table which command ids are to be enabled or greyed when a menu opens. The
 * lists are built for the whole table at the first request and then only read. Each entry becomes
 * a range of ids with its context, so single items and runs of numbered items are handled alike.
 */
#include "qelmp/mainwin/menuenabling.h"

#include <map>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menucommands.h"
#include "qelmp/mainwin/menutable.h"

namespace qel {
namespace {

// The items of def that opening it sets, with the context each is asked in.
void addEnabling(const MenuDef& def, std::vector<EnableItems>& out) {
  for (const MenuEntry& entry : def.entries) {
    // A context given for the entry itself wins over that of its menu.
    const EnableContext context = entry.enabling.value_or(def.enabling);
    if (context == EnableContext::Kept) continue;
    switch (entry.kind) {
      case MenuEntry::Command:
      case MenuEntry::Exit: out.push_back({entry.id, entry.id, context}); break;
      case MenuEntry::RecentFiles:
        // One entry stands for the whole run of ids: a count of 9 gives first to first + 8. The
        // command table must contain the id, as the result is not tested.
        out.push_back({cmd::RecentFile, cmd::RecentFile + findMenuCommand(cmd::RecentFile)->count - 1, context});
        break;
      case MenuEntry::WindowItems: {
        const MenuCommand& windows = *findMenuCommand(cmd::DataWindowProperties);
        out.push_back({windows.first, windows.first + windows.count - 1, context});
        break;
      }
      // A sub-menu's items are listed under its own key when its own definition is reached.
      case MenuEntry::Separator:
      case MenuEntry::SubMenu: break;
    }
  }
}

std::map<MenuKey, std::vector<EnableItems>> buildEnabling() {
  std::map<MenuKey, std::vector<EnableItems>> table;
  for (const MenuDef& def : menuTable()) {
    // The import sub-menus open with the Import menu's list.
    const bool importSubMenu = static_cast<int>(def.key) >= static_cast<int>(MenuKey::ImpSub0);
    // Keys from ImpSub0 upwards are all taken for import sub-menus, so another menu's key must
    // stand before it in the enumeration.
    addEnabling(def, table[importSubMenu ? MenuKey::Imp : def.key]);
  }
  return table;
}

}  // namespace

const std::vector<EnableItems>& menuEnabling(MenuKey key) {
  static const std::map<MenuKey, std::vector<EnableItems>> table = buildEnabling();
  // An empty list that outlives the call, since a reference is returned.
  static const std::vector<EnableItems> none;
  const auto found = table.find(key);
  return found != table.end() ? found->second : none;
}

}  // namespace qel
