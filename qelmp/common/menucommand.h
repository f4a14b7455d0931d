#pragma once
// The menu commands by name. Every layer that runs or names a menu command
// (the menus, the dispatcher, the command groups, the importers and the
// views' templates) spells its id as cmd::Name, so each number is written
// once, in menucommandlist.inc.
namespace qel {

using MenuCommandId = int;

namespace cmd {

// clang-format off
#define QEL_COMMAND(name, id, ...) name = id,
#define QEL_COMMANDS(name, first, count, ...) name = first,
enum : MenuCommandId {
#include "qelmp/common/menucommandlist.inc"
};
#undef QEL_COMMAND
#undef QEL_COMMANDS
// clang-format on

}  // namespace cmd
}  // namespace qel
