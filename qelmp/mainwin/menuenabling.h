#pragma once
// Which items each menu enables or greys out when it opens, and the context
// the command rules are asked with for each.
#include <vector>

#include "qelmp/mainwin/menutable.h"

namespace qel {

enum class EnableContext {
  None,           // 0
  MenuWindow,     // the window the context menu was opened for
  StripVariable,  // the variable of the selected text-strip field (0 none)
};

struct EnableItems {
  MenuCommandId first;
  MenuCommandId last;
  EnableContext context;
};

// The items of a menu that opening it sets; empty for the menus that keep
// theirs (Help, the graphics-object menu). The Import menu's list covers its
// thirteen sub-menus as well.
const std::vector<EnableItems>& menuEnabling(MenuKey key);

}  // namespace qel
