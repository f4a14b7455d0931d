// Import, Edit Data and Sort and Condense chosen in the main window on a
// collection that lies on a small disk (a 2 MB tmpfs of the test's own),
// filled to leave less and less room: each write that fails is told once,
// in one message that names the file of the user's collection it hit and
// why; no file the program writes for itself (a patch file, a journal, a
// temporary copy) is named, and no second message tells the same failure
// again.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/small_file_system.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Taken while the suite's process has one thread only.
const std::string gPrivateMounts = enterPrivateMounts();

constexpr int kEditData = 40970;
constexpr int kSortAndCondense = 40104;

// The rooms a command meets: nothing, less than a station's worth, one to
// three pages of the file system (its files' new content fits in some and
// not in others), enough for everything.
constexpr long kRooms[] = {0, 300, 5 * 1024, 9 * 1024, 13 * 1024, 64 * 1024};

// A message that tells a write which failed.
bool tellsFailedWrite(const std::string& text) {
  return text.find(": No space left on device") != std::string::npos ||
         text.find("Not enough disk space available") != std::string::npos;
}

class FullDiskCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    fs::create_directories(root.file("disk"));
    disk_ = std::make_unique<SmallFileSystem>(root.file("disk"), gPrivateMounts);
    if (!disk_->made()) GTEST_SKIP() << "No small file system can be made here (" << disk_->why() << ")";
    window->createMenuBar();
  }
  void TearDown() override {
    if (window) window->session().collection.close(true);
    disk_.reset();
    MainWindowTest::TearDown();
  }

  // A fresh collection of three stations on the disk, opened, with room
  // bytes left on the disk; its base path.
  std::string openOnFullDisk(long room) {
    std::error_code ec;
    window->session().collection.close(true);
    for (const fs::directory_entry& e : fs::directory_iterator(root.file("disk"), ec)) fs::remove_all(e.path(), ec);
    const std::string base = root.file("disk/a24");
    makeCollection(temp, base, 3);
    EXPECT_EQ(window->session().collection.openFile(base + ".var"), 0);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(window->session().collection.appendValidStation({n, 0, 0, 0.0f, 0.0f}));
    EXPECT_TRUE(disk_->leaveRoom(room));
    return base;
  }

  // The messages since `from` that tell a failed write; each must name a
  // file of the collection at base and nothing the program writes for itself.
  std::vector<std::string> failureMessages(size_t from, const std::string& base) {
    std::vector<std::string> told;
    for (size_t k = from; k < prompter.prompts().size(); ++k) {
      const std::string& text = prompter.prompts()[k].text;
      if (!tellsFailedWrite(text)) continue;
      told.push_back(text);
      bool namesUserFile = false;
      for (const char* named : {".var ", ".hob ", ".dob ", ".inv ", ".cid ", ".log ", " "})
        namesUserFile = namesUserFile || text.find(base + named) != std::string::npos;
      EXPECT_TRUE(namesUserFile) << "names no file of the collection: " << text;
      for (const char* own : {".pat", ".qelnew", ".rebuild", ".swap", ".tmp", "QEL"})
        EXPECT_EQ(text.find(own), std::string::npos) << "names a file of the program's own: " << text;
      EXPECT_EQ(text.find(temp), std::string::npos) << "names a temporary file: " << text;
    }
    return told;
  }

  std::unique_ptr<SmallFileSystem> disk_;
};

TEST_F(FullDiskCommandTest, EachFailedWriteIsToldOnceWithTheUsersFile) {
  const std::string spreadsheet = root.file("ab12.jos");
  writeFile(spreadsheet, joaFixture());
  struct Command {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Command> commands = {
      {"import",
       [&] {
         prompter.chooseFileResult(spreadsheet);
         answerImportOptions(prompter, {{0, 0}, {1, 1}, {2, 2}});
         prompter.onEveryDialog([](QDialog&) { return 0; });
         window->getSelectedID(kImportJoaSpreadsheet);
         window->processMenuItem();
       }},
      {"Edit Data",
       [&] {
         window->session().collection.loadStation(2, 1);
         window->pointer().hoverVariable = 2;
         prompter.onDialog([](QDialog& d) {
           auto& dialog = dynamic_cast<editdataDlg&>(d);
           dialog.LineEdit1->setText("6.25");
           dialog.PushButton1->click();
           return 1;
         });
         window->getSelectedID(kEditData);
         window->processMenuItem();
       }},
      {"Sort and Condense", [&] { chooseFromMenu(*window, MenuKey::Coll, kSortAndCondense); }},
  };
  for (const Command& command : commands) {
    for (const long room : kRooms) {
      SCOPED_TRACE(std::string(command.what) + ", room " + std::to_string(room));
      const std::string base = openOnFullDisk(room);
      const size_t before = prompter.prompts().size();
      command.run();
      prompter.onEveryDialog({});
      const std::vector<std::string> told = failureMessages(before, base);
      EXPECT_LE(told.size(), 1u) << "the same failure told again:\n" << (told.empty() ? "" : told.back());
      for (size_t k = before; k < prompter.prompts().size(); ++k)
        std::fprintf(stderr, "[%s %ld] %s: %s\n", command.what, room, prompter.prompts()[k].caption.c_str(),
                     prompter.prompts()[k].text.c_str());
    }
  }
}

}  // namespace
}  // namespace qel::test
