// The collection-file commands run on a session built without any window:
// the inventory table written beside the collection, the companion files
// handed to the viewer.
#include "qelmp/mainwin/commands/collectionfilecommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/session/programsession.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Members are built in the order they are declared, so dir must stay first: base and host take
// their paths from it, and session needs host. The callback given to commands stands in for the
// viewer: it records each path in shown and returns 0.
class CollectionFileCommandsTest : public ::testing::Test {
 protected:
  CollectionFileCommandsTest() {
    // The directory has to exist before makeCollection is given it as its working place. host
    // received the same path earlier, while the members were being built.
    std::filesystem::create_directories(dir.file("tmp"));
    makeCollection(dir.file("tmp/"), base, 3);
    session.paths.tempDir = dir.file("tmp/");
  }

  TempDir dir;
  std::string base = dir.file("a24");
  HeadlessCollectionHost host{dir.file("tmp/")};
  ProgramSession session{host};
  ScriptedPrompter prompts;
  std::vector<std::string> shown;
  CollectionFileCommands commands{session, [this](const std::string& path) {
                                    shown.push_back(path);
                                    return 0;
                                  }};
};

TEST_F(CollectionFileCommandsTest, WritesTheInventoryTableOfTheSessionsCollection) {
  ASSERT_EQ(session.collection.openFile(base + ".var"), 0);
  // Removing any table left by the set-up means that the file found afterwards can only come from
  // the command.
  std::filesystem::remove(base + ".inv");
  ASSERT_TRUE(commands.handles(cmd::InventoryTable));
  commands.run(cmd::InventoryTable);
  // An ASSERT, because reading the file makes sense only once it exists.
  ASSERT_TRUE(std::filesystem::exists(base + ".inv"));
  EXPECT_NE(readFile(base + ".inv").find("A24"), std::string::npos) << "the cruise of the three stations";
  EXPECT_EQ(prompts.lastText(), "Inventory table written to: " + base + ".inv");
}

TEST_F(CollectionFileCommandsTest, HandsTheCompanionFilesToTheViewer) {
  ASSERT_EQ(session.collection.openFile(base + ".var"), 0);
  commands.run(cmd::ViewLogFile);
  commands.run(cmd::ViewInventoryFile);
  // Comparing the whole vector checks the order too: log first, then inventory, with no further
  // calls.
  EXPECT_EQ(shown, (std::vector<std::string>{base + ".log", base + ".inv"}));
  EXPECT_FALSE(commands.handles(cmd::NewCollection)) << "File > New is the window's";
}

}  // namespace
}  // namespace qel::test
