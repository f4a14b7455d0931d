// Every command the menus offer is run by a group: an id the menu table
// gives no group would reach the user as "not yet implemented".
#include <gtest/gtest.h>

#include <optional>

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
  for (MenuCommandId id = kCmdRecentFile0; id < kCmdRecentFile0 + 8; ++id)
    EXPECT_EQ(commandGroupOf(id), CommandGroupKey::Window) << "recent file " << id;
  for (MenuCommandId id = kCmdWindowProperties + 1; id <= kCmdWindowProperties + 20; ++id)
    EXPECT_EQ(commandGroupOf(id), CommandGroupKey::MapAndView) << "window properties " << id;
  EXPECT_EQ(commandGroupOf(39999), std::nullopt);
}

}  // namespace
}  // namespace qel::test
