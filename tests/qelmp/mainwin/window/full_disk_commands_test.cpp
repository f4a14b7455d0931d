// Import, Edit Data and Sort and Condense chosen in the main window on a
// collection that lies on a small disk (a 2 MB tmpfs of the test's own),
// filled to leave less and less room: each write that fails is told once,
// in one message that names the one file of the user's collection it hit
// and why; no file the program writes for itself (a patch file, a journal,
// a temporary copy) is named, and no second message tells of the same file
// again.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cctype>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qelmp/collection/dialogs/editdatadlg.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/io/import/import_answers.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/small_file_system.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Taken while the suite's process has one thread only.
const std::string gPrivateMounts = enterPrivateMounts();

constexpr int kEditData = cmd::EditData;
constexpr int kSortAndCondense = cmd::SortAndCondense;

// The rooms a command meets: nothing, less than a station's worth, one to
// three pages of the file system (its files' new content fits in some and
// not in others), enough for everything.
constexpr long kRooms[] = {0, 300, 5 * 1024, 9 * 1024, 13 * 1024, 64 * 1024};

// The files of the collection at base that text names, by their endings
// (".hob"; "" for the collection itself).
std::set<std::string> collectionFilesNamed(const std::string& text, const std::string& base) {
  std::set<std::string> named;
  for (size_t at = text.find(base); at != std::string::npos; at = text.find(base, at + 1)) {
    size_t end = at + base.size();
    if (end < text.size() && text[end] == '.')
      while (++end < text.size() && std::islower(static_cast<unsigned char>(text[end]))) {
      }
    named.insert(text.substr(at + base.size(), end - at - base.size()));
  }
  return named;
}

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

  // Checks the messages since `from` that tell a failed write: each names
  // one file of the collection at base (or, for want of room for a new
  // one, the collection), nothing the program writes for itself, and no
  // two tell of the same file.
  void checkFailureMessages(size_t from, const std::string& base) {
    std::set<std::string> files;
    for (size_t k = from; k < prompter.prompts().size(); ++k) {
      const std::string& text = prompter.prompts()[k].text;
      if (!tellsFailedWrite(text)) continue;
      const std::set<std::string> named = collectionFilesNamed(text, base);
      EXPECT_EQ(named.size(), 1u) << "names not one file of the collection: " << text;
      if (named.size() == 1) {
        EXPECT_TRUE(files.insert(*named.begin()).second) << "the same failure told again: " << text;
      }
      for (const char* own : {".pat", ".qelnew", ".rebuild", ".swap", ".tmp", "QEL"})
        EXPECT_EQ(text.find(own), std::string::npos) << "names a file of the program's own: " << text;
      EXPECT_EQ(text.find(temp), std::string::npos) << "names a temporary file: " << text;
    }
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
         window->getSelectedID(cmd::ImportJoaSpreadsheet);
         window->processMenuItem();
       }},
      {"Edit Data",
       [&] {
         window->session().currentStation.select(window->session().collection, 2, 1);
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
      checkFailureMessages(before, base);
    }
  }
}

}  // namespace
}  // namespace qel::test
