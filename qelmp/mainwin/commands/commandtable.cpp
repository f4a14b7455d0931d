/*
 * Keeps a routine for each command id and calls it with that id.
 */
#include "qelmp/mainwin/commands/commandtable.h"

#include <optional>

#include "qelmp/mainwin/menutable.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

void CommandTable::add(std::initializer_list<MenuCommandId> ids, const Command& command) {
  for (const MenuCommandId id : ids) commands_[id] = command;
}

void CommandTable::addRange(MenuCommandId first, MenuCommandId last, const Command& command) {
  // Both ends are included, so 5 to 7 fills three entries, replacing earlier ones.
  for (MenuCommandId id = first; id <= last; ++id) commands_[id] = command;
}

std::optional<RedrawRequest> CommandTable::run(MenuCommandId id) {
  const auto found = commands_.find(id);
  // An id without an entry draws nothing.
  if (found == commands_.end()) return std::nullopt;
  return found->second(id);
}

}  // namespace qel
