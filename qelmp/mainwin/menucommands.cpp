/*
 * Expands the shared command list into a constant table and looks commands up in it by id. An
 * index with one slot for each id in the table's range is built at the first lookup and points
 * into the table, so the returned pointers stay valid for the whole run.
 */
#include "qelmp/mainwin/menucommands.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>

namespace qel {
namespace {

// The list is included with two macros: one makes a line for a single id, the other a line for
// count consecutive ids.
constexpr MenuCommand kCommands[] = {
#define QEL_COMMAND(name, id, text, group, rule, help) \
  {id, 1, #name, text, CommandGroupKey::group, CommandRule::rule, help},
#define QEL_COMMANDS(name, first, count, text, group, rule, help) \
  {first, count, #name, text, CommandGroupKey::group, CommandRule::rule, help},
#include "qelmp/common/menucommandlist.inc"
#undef QEL_COMMAND
#undef QEL_COMMANDS
};

// The lines stand in the order of their ids.
constexpr MenuCommandId kFirstId = kCommands[0].first;
// The last line may cover several ids: first 900 with count 3 gives 902.
constexpr MenuCommandId kLastId = std::end(kCommands)[-1].first + std::end(kCommands)[-1].count - 1;

// Each id's line, found in one step: the menus ask for every item each time they open.
using CommandIndex = std::array<const MenuCommand*, kLastId - kFirstId + 1>;

CommandIndex buildIndex() {
  // Starts with null pointers, so an id in a gap between two lines is found as nullptr.
  CommandIndex index{};
  for (const MenuCommand& command : kCommands)
    for (int k = 0; k < command.count; ++k) index[static_cast<size_t>(command.first + k - kFirstId)] = &command;
  return index;
}

}  // namespace

std::span<const MenuCommand> menuCommands() { return kCommands; }

const MenuCommand* findMenuCommand(MenuCommandId id) {
  static const CommandIndex index = buildIndex();
  // Tested before the subtraction, which would otherwise index outside the array.
  if (id < kFirstId || id > kLastId) return nullptr;
  return index[static_cast<size_t>(id - kFirstId)];
}

std::optional<CommandGroupKey> commandGroupOf(MenuCommandId id) {
  const MenuCommand* command = findMenuCommand(id);
  if (!command) return std::nullopt;
  return command->group;
}

}  // namespace qel
