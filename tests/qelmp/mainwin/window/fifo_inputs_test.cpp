// A FIFO (named pipe) chosen as the input of every import command, one file
// or a list of files: its open would wait for a writer that never comes.
// Each import refuses it at once, with one message that names the file and
// what it is; the collection stays as it was. Dialogs the import asks
// before it reads are answered with their OK, so that the input is reached.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_formats.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr char kFifoCause[] = "Is a FIFO (named pipe), not a regular file";

// Frees an open that waits on the FIFO at path after seconds, by opening its
// other end: a program that would wait for ever gets on, and the test
// fails instead of hanging. Whether it had to says whether the program
// waited, however long the machine took otherwise.
class FifoRescuer {
 public:
  FifoRescuer(const std::string& path, int seconds)
      : thread_([this, path, seconds] {
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
          while (!done_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          while (!done_) {
            // Succeeds only while somebody waits to read.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
              rescued_ = true;
              ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~FifoRescuer() { stop(); }
  FifoRescuer(const FifoRescuer&) = delete;
  FifoRescuer& operator=(const FifoRescuer&) = delete;

  // Stops it; true when it had to free an open.
  bool stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return rescued_;
  }

 private:
  std::atomic<bool> done_{false};
  std::atomic<bool> rescued_{false};
  std::thread thread_;
};

// The first extension of a file dialog's filter ("WOA94 Data Files (*.ol *.OL)" -> ".ol").
std::string firstExtension(const char* filter) {
  const std::string text = filter;
  const size_t star = text.find("(*.");
  if (star == std::string::npos) return ".dat";
  const size_t end = text.find_first_of(" )", star + 2);
  return text.substr(star + 2, end - star - 2);
}

// Chooses a row where nothing is chosen and presses the dialog's OK.
int acceptAsItStands(QDialog& dialog) {
  for (QListWidget* list : dialog.findChildren<QListWidget*>())
    if (list->selectedItems().isEmpty() && list->count() > 0) list->setCurrentRow(0);
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    const QString text = button->text().remove('&');
    if ((text == "OK" || text == "Ok") && button->isEnabled()) {
      button->click();
      return dialog.result();
    }
  }
  return 0;
}

class FifoInputTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    fs::create_directories(root.file("data"));
    makeCollection(temp, root.file("data/a24"), 3);
    ASSERT_EQ(window->session().collection.openFile(root.file("data/a24.var")), 0);
    window->installDerivedVariableDialogs();  // the key variables are asked for, as in the program
  }
  void TearDown() override {
    setVariableQuestions(nullptr);
    MainWindowTest::TearDown();
  }
};

TEST_F(FifoInputTest, EveryImportRefusesAFifoAtOnceAndSaysWhatItIs) {
  prompter.onEveryDialog(acceptAsItStands);
  // Each command with the extension its dialog offers first; the World
  // Ocean Database's file also unpacked (.gz) or not.
  std::vector<std::pair<int, std::string>> commands;
  for (int id = cmd::ImportWoa94File; id <= cmd::ImportWoceProfilingFloatList; ++id) {
    const ImportFormat* format = importFormatOf(id);
    if (!format || !format->import) continue;
    commands.emplace_back(id, firstExtension((format->file.id == id ? format->file : format->list).filter));
  }
  ASSERT_GE(commands.size(), 25u);
  commands.emplace_back(cmd::ImportWodFile, ".osd");
  for (const auto& [id, extension] : commands) {
    const ImportFormat& format = *importFormatOf(id);
    const ImportCommand& command = format.file.id == id ? format.file : format.list;
    const std::string fifo = root.file("pipe" + std::to_string(id) + extension);
    SCOPED_TRACE(std::string(command.caption) + " " + fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const size_t before = prompter.prompts().size();
    prompter.chooseFileResult(fifo);
    // What these imports ask before they read: the version-3 listing's
    // companion collection, and whether the labels of several bottle files
    // match.
    if (id == cmd::ImportQ3xListing) prompter.chooseFileResult(root.file("data/a24.var"));
    if (id == cmd::ImportWhpBottleList) prompter.answer("&Yes");
    FifoRescuer rescuer(fifo, 3);
    window->getSelectedID(id);
    window->processMenuItem();
    EXPECT_FALSE(rescuer.stop()) << "the open waited";
    std::vector<std::string> told;
    for (size_t k = before; k < prompter.prompts().size(); ++k)
      if (prompter.prompts()[k].text.find(fifo) != std::string::npos) told.push_back(prompter.prompts()[k].text);
    EXPECT_EQ(told.size(), 1u) << "one message of the FIFO: " << prompter.lastText();
    if (!told.empty()) {
      EXPECT_NE(told[0].find(kFifoCause), std::string::npos) << told[0];
    }
    EXPECT_EQ(window->session().collection.stationCount, 3);
    fs::remove(fifo);
  }
}

}  // namespace
}  // namespace qel::test
