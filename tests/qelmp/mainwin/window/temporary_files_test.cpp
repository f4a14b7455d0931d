// The program's temporary files after a session: they live in a folder of
// the run inside the temporary directory, which only the user can enter and
// which goes when the program ends; folders that killed runs left are
// removed at the next start, and a temporary directory that cannot be
// written is told as such.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMenu>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startup.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class TemporaryFilesTest : public MainWindowTest {
 protected:
  // The names directly in the temporary directory.
  std::set<std::string> inTemp() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp)) names.insert(entry.path().filename().string());
    return names;
  }
  // A folder as a run leaves it, its lock file last touched an hour ago.
  std::string leftRunFolder(const std::string& name) {
    const std::string folder = temp + name;
    fs::create_directory(folder);
    writeFile(folder + "/.run", "");
    writeFile(folder + "/QEL42.val", "");
    fs::last_write_time(folder + "/.run", fs::file_time_type::clock::now() - std::chrono::hours(1));
    return folder;
  }
};

TEST_F(TemporaryFilesTest, ASessionKeepsItsFilesInAPrivateFolderAndTakesThemAlong) {
  writeInstallation();
  fs::create_directories(root.file("data"));
  makeCollection(temp, root.file("data/a24"), 3);
  writeFile(temp + "notes.txt", "the user's own");
  leftRunFolder("qelmp-killed");
  // Another instance of the program that runs still holds its folder.
  const std::string running = leftRunFolder("qelmp-runnin");
  const int held = ::open((running + "/.run").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

  ASSERT_EQ(start({"qelmp"}), StartupResult::Running);
  const std::string folder = window->session().paths.tempDir;
  ASSERT_EQ(folder.rfind(temp + "qelmp-", 0), 0u) << folder;
  ASSERT_EQ(folder.size(), temp.size() + std::string("qelmp-").size() + 6 + 1);
  prompter.chooseFileResult(root.file("data/a24.var"));
  ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), cmd::OpenCollection));
  ASSERT_EQ(window->session().collection.isOpen, 1);

  // The folder is the user's alone, and what the program wrote is in it:
  // the logo picture and the two station lists of the open collection.
  struct stat info {};
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(info.st_uid, ::geteuid());
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(folder)) written.insert(entry.path().extension().string());
  EXPECT_TRUE(written.count(".png") && written.count(".val") && written.count(".sel")) << written.size();
  const std::string runFolder = fs::path(folder).parent_path().filename().string();
  EXPECT_EQ(inTemp(), (std::set<std::string>{"notes.txt", "qelmp-runnin", runFolder}))
      << "nothing beside the folder; the killed run's folder is gone";

  // File > Exit: the folder goes with the program.
  ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), cmd::Exit));
  deleteClosedWindows();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(inTemp(), (std::set<std::string>{"notes.txt", "qelmp-runnin"}));
  EXPECT_TRUE(fs::exists(running + "/QEL42.val")) << "the running instance keeps its files";
  ::close(held);
}

TEST_F(TemporaryFilesTest, ATemporaryDirectoryThatCannotBeWrittenIsToldAsSuch) {
  const std::string missing = root.file("no-such-folder/");
  writeFile(home + ".qel_lx",
            "[Setup]\nQELMPHOME = " + install + "\nQELMPTEMP = " + missing + "\nQELMPUSER = alice\nQELMPHOST = box\n");
  // The quick installation offered then is cancelled.
  EXPECT_EQ(start({"qelmp"}), StartupResult::BadInstallation);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Bad temp Directory!");
  EXPECT_EQ(prompter.prompts()[0].text,
            "QEL temp directory\n\n" + missing + "\n\ncannot be written: No such file or directory.");
}

}  // namespace
}  // namespace qel::test
