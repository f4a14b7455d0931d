#pragma once
// Which items each menu enables or greys out when it opens, and the context
// the command rules are asked with for each, as the menu table gives them.
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"

namespace qel {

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
