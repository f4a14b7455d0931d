// The configuration a collection opens with (its ".cfl" companion) is the
// user's choice: the qelmp program of the installation tree run on a command
// file that loads another configuration leaves it, and every other file of
// the collection, byte for byte as it was, and a batch open of a damaged
// collection writes nothing beside it. The choice the main window stores is
// the configuration's path relative to the collection, also when the
// collection was opened through a link to its folder.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/common/menucommand.h"
#include "tests/qelmp/mainwin/window/command_file_runs.h"
#include "tests/qelmp/mainwin/window/folder_contents.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSaveConfigurationAs = cmd::SaveConfigurationAs;

class BatchConfigurationTest : public P16CWindowTest {
 protected:
  // Configuration > Save As into file.
  void saveConfigurationAs(const std::string& file) {
    prompter.chooseFileResult(file);
    dispatch(kSaveConfigurationAs);
    ASSERT_TRUE(fs::exists(file));
  }
  std::string firstLine(const std::string& file) {
    const std::string text = readFile(file);
    return text.substr(0, text.find('\n'));
  }
};

TEST_F(BatchConfigurationTest, ACommandFileLeavesTheStoredConfigurationAndWritesNothingBesideTheCollection) {
  openP16C("run");
  saveConfigurationAs(root.file("other.cfg"));
  saveConfigurationAs(root.file("mine.cfg"));
  window->closeAppFile(true);
  ASSERT_EQ(firstLine(root.file("run.cfl")), "mine");
  const FolderContents before = folderContents(root.path());

  fs::create_directories(root.file("out"));
  const std::string commands = root.file("out/run.cmd");
  writeFile(commands, "open_collection " + root.file("run.var") + "\nload_cfg " + root.file("other.cfg") +
                          "\nexport_data " + root.file("out/run.txt") + "\nquit\n");
  const CommandFileRun run = runOnCommandFile(commands, 300);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0) << run.standardError.substr(0, 2000);
  EXPECT_TRUE(fs::exists(root.file("out/run.txt")));
  EXPECT_EQ(folderChanges(before, folderContents(root.path())), "") << "the collection's files as they were";

  // A damaged collection: the flags of its last stations are no flags.
  copyP16C("bad");
  std::string data = readFile(root.file("bad.dob"));
  data.replace(data.size() - 400, 400, std::string(400, '\xFE'));
  writeFile(root.file("bad.dob"), data);
  const FolderContents damaged = folderContents(root.path());
  writeFile(commands, "open_collection " + root.file("bad.var") + "\nexport_data " + root.file("out/bad.txt") + "\n");
  const CommandFileRun failed = runOnCommandFile(commands, 300);
  ASSERT_TRUE(failed.ended);
  EXPECT_EQ(failed.exitCode, 1) << failed.standardError.substr(0, 2000);
  EXPECT_EQ(folderChanges(damaged, folderContents(root.path())), "") << "nothing written beside the damaged collection";
}

TEST_F(BatchConfigurationTest, TheStoredConfigurationIsRelativeToTheCollectionOpenedThroughALink) {
  copyP16C("linked");
  fs::create_directory_symlink(root.path(), root.file("via"));
  ASSERT_EQ(window->session().collection.openFile(root.file("via/linked.var")), 0);
  saveConfigurationAs(root.file("mine.cfg"));
  window->closeAppFile(true);
  EXPECT_EQ(firstLine(root.file("linked.cfl")), "mine");
}

}  // namespace
}  // namespace qel::test
