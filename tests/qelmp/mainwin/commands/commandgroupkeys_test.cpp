// Every command the menus offer is run by a group: an id the table of menu
// commands gives no group would reach the user as "not yet implemented".
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menucommands.h"
#include "qelmp/mainwin/menutable.h"

namespace qel::test {
namespace {

TEST(CommandGroupKeysTest, EveryMenuCommandHasAGroup) {
  int commands = 0;
  for (const MenuDef& menu : menuTable())
    for (const MenuEntry& entry : menu.entries) {
      if (entry.kind != MenuEntry::Command) continue;
      ++commands;
      EXPECT_TRUE(commandGroupOf(entry.id).has_value()) << entry.id << " " << entry.text;
    }
  EXPECT_GT(commands, 100);
  for (MenuCommandId id = cmd::RecentFile; id < cmd::RecentFile + 8; ++id)
    EXPECT_EQ(commandGroupOf(id), CommandGroupKey::Window) << "recent file " << id;
  for (MenuCommandId id = cmd::WindowProperties + 1; id <= cmd::WindowProperties + 20; ++id)
    EXPECT_EQ(commandGroupOf(id), CommandGroupKey::MapAndView) << "window properties " << id;
  EXPECT_EQ(commandGroupOf(39999), std::nullopt);
}

// Two lines claiming one id would leave the first one's rule, help and
// group unreachable.
TEST(CommandGroupKeysTest, EachIdHasOneLine) {
  std::set<MenuCommandId> ids;
  for (const MenuCommand& command : menuCommands())
    for (MenuCommandId id = command.first; id < command.first + command.count; ++id) {
      EXPECT_TRUE(ids.insert(id).second) << command.name << " " << id;
      EXPECT_EQ(findMenuCommand(id), &command) << command.name << " " << id;
    }
}

}  // namespace
}  // namespace qel::test
