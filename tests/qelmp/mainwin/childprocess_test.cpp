/*
 * Checks how the program starts outside commands: the help browser, the text viewer, shell
 * commands waited for and detached processes. Small shell scripts written to a temporary directory
 * play the browser and the viewer and log what they were given, so the tests read arguments and
 * process ids back from files. The commands under test come from the globals gBrowserCommand and
 * gViewerCommand, which the fixture restores. Since the children run on their own, the tests poll
 * with a time limit before reading a result.
 */
#include "qelmp/mainwin/childprocess.h"
#include "qelmp/session/files/apppaths.h"
#include "tests/support/shell_word.h"

#include <cctype>
#include <cstring>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QString>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/textfile.h"
#include "qelmp/mainwin/dialogs/quickinstalldlg.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/session/programsettings.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"
#include "tests/support/timeouts.h"

namespace qel {
namespace {

using test::readFile;
using test::RecordingStatus;
using test::ScriptedPrompter;
using test::shellWord;
using test::TempDir;
using test::waitFor;
using test::writeFile;
namespace fs = std::filesystem;

// Expected both when the browser command is empty and when it cannot be started; only the caption
// tells the two cases apart.
const char* const kBrowserHint =
    "Use 'Configuration>General Settings>Program Locations'\nto specify the system Web-Browser path. Then try again.";

// An executable shell script in dir.
std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir.file(name);
  writeFile(path, "#!/bin/sh\n" + body);
  // A newly written file is not executable, so without this the script could not be started by its
  // path.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  return path;
}

// The file: address of a path as a browser is given it: every byte but
// letters, digits, '/' and -._~ percent-encoded.
std::string fileAddress(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  // The byte must be unsigned: a negative char would be invalid for isalnum and would give a
  // negative index into kHex.
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      address += static_cast<char>(c);
    } else {
      address += '%';
      // High half first, then low half: a space (0x20) becomes %20, and the byte 0xC3 becomes %C3.
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

// Signal 0 delivers nothing and only tests whether the process exists. A child that has ended but
// has not been reaped still exists, so true also means that it was reaped.
bool processGone(long long pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// Pumps events until done() or limitMs have passed; done() at the end.
bool pumpUntil(const std::function<bool()>& done, int limitMs = test::kWaitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done() && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so a condition met during the last slice of events still
  // counts.
  return done();
}

class ChildProcessTest : public ::testing::Test {
 protected:
  TempDir dir;
  AppPaths paths;
  ScriptedPrompter prompter;
  RecordingStatus status;
  // Copied when the fixture is built, before a test body can change the globals; TearDown puts
  // them back so that no test sees another's commands.
  std::string savedBrowser = gBrowserCommand, savedViewer = gViewerCommand;

  void SetUp() override {
    // The trailing slash matters, as file names are appended by plain concatenation. Only tempDir
    // is created; the help pages never exist, because the tests compare addresses and open no
    // page.
    paths.docDir = dir.file("doc/");
    paths.guidePage = paths.docDir + "qelGuide.htm";
    paths.tempDir = dir.file("tmp/");
    fs::create_directories(paths.tempDir);
  }
  void TearDown() override {
    gBrowserCommand = savedBrowser;
    gViewerCommand = savedViewer;
  }
  // A browser that logs "<pid> <address>" and then stays open.
  std::string fakeBrowser() {
    // The exec keeps the shell's process id, so the logged $$ is also the id of the sleeping
    // browser. Appending gives each start its own line, which lets the tests count starts.
    return shellWord(script(dir, "browser", "echo \"$$ $1\" >> " + shellWord(dir.file("browser.log")) + "\nexec sleep 30\n"));
  }
  std::vector<std::string> browserLog() { return platform::readTextLines(dir.file("browser.log")); }
};

TEST_F(ChildProcessTest, HelpAddresses) {
  HelpBrowser browser(paths);
  EXPECT_EQ(browser.helpAddress("IDH_INSTALL"), fileAddress(paths.docDir + "contents.htm") + "#IDH_INSTALL");
  EXPECT_EQ(browser.helpAddress(""), fileAddress(paths.guidePage));
}

TEST_F(ChildProcessTest, EmptyBrowserCommandIsReported) {
  gBrowserCommand.clear();
  HelpBrowser browser(paths);
  // The result is 1 here although nothing starts, just as for a successful start further down, so
  // the prompt is what shows the failure.
  EXPECT_EQ(browser.showHelpTopic("IDH_INSTALL"), 1);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Browser command not specified ...");
  EXPECT_EQ(prompter.prompts()[0].text, kBrowserHint);
  EXPECT_EQ(browser.processId(), 0);
}

TEST_F(ChildProcessTest, BrowserThatCannotStartIsReported) {
  gBrowserCommand = shellWord(dir.file("no-such-browser"));
  HelpBrowser browser(paths);
  EXPECT_EQ(browser.showHelpTopic(""), 1);
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Help Browser could not be started ...");
  EXPECT_EQ(prompter.prompts()[0].text, kBrowserHint);
}

TEST_F(ChildProcessTest, SecondHelpRequestEndsTheFirstBrowser) {
  gBrowserCommand = fakeBrowser();
  // Declared outside the block because it is checked after the HelpBrowser has been destroyed.
  long long second = 0;
  {
    HelpBrowser browser(paths);
    browser.showHelpTopic("IDH_GENERALSETTINGS");
    ASSERT_TRUE(waitFor([&] { return browserLog().size() == 1; }));
    const long long first = browser.processId();
    EXPECT_EQ(browserLog()[0], std::to_string(first) + " " + fileAddress(paths.docDir + "contents.htm") + "#IDH_GENERALSETTINGS");

    browser.showHelpTopic("");
    ASSERT_TRUE(waitFor([&] { return browserLog().size() == 2; }));
    second = browser.processId();
    // Ended by a signal, which the process takes in its own time.
    EXPECT_TRUE(waitFor([&] { return processGone(first); }));
    EXPECT_NE(second, first);
    EXPECT_FALSE(processGone(second));
    EXPECT_EQ(browserLog()[1], std::to_string(second) + " " + fileAddress(paths.guidePage));
  }
  EXPECT_TRUE(waitFor([&] { return processGone(second); })) << "the last browser ends with its owner";
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST_F(ChildProcessTest, BrowserCommandMayCarryOptions) {
  // The bar between the two arguments shows that the option arrives as a word of its own, ahead of
  // the address.
  const std::string browser = script(dir, "browser2", "echo \"$1|$2\" > " + shellWord(dir.file("args")) + "\n");
  gBrowserCommand = shellWord(browser) + " --new-window";
  HelpBrowser help(paths);
  setHelpBrowser(&help);
  EXPECT_EQ(showHelpTopic("IDH_INSTALL"), 1);
  // The registration is withdrawn while help still exists, so no pointer to a destroyed local
  // stays behind.
  setHelpBrowser(nullptr);
  // The shell creates the file before echo fills it, so the wait is for content and not for
  // existence.
  ASSERT_TRUE(waitFor([&] { return readFile(dir.file("args")).size() > 0; }));
  EXPECT_EQ(readFile(dir.file("args")), "--new-window|" + fileAddress(paths.docDir + "contents.htm") + "#IDH_INSTALL\n");
}

TEST_F(ChildProcessTest, DialogHelpOpensItsTopic) {
  gBrowserCommand = fakeBrowser();
  HelpBrowser help(paths);
  setHelpBrowser(&help);
  QuickInstallParams params;
  quickinstallDlg(params).processHelp();
  setHelpBrowser(nullptr);
  ASSERT_TRUE(waitFor([&] { return browserLog().size() == 1; }));
  // Only the part after the process id is compared, starting at the separating space.
  EXPECT_NE(browserLog()[0].find(" " + fileAddress(paths.docDir + "contents.htm") + "#IDH_INSTALL"), std::string::npos);
}

// The program's own text windows of parent that are open, by title.
std::vector<std::string> textWindowTitles(const QWidget& parent) {
  std::vector<std::string> titles;
  for (const QWidget* w : parent.findChildren<QWidget*>())
    if (dynamic_cast<const TextFileWindow*>(w)) titles.push_back(w->windowTitle().toStdString());
  return titles;
}

// No viewer, or one that cannot be started: the program shows the text in
// its own window, under the title it was given, with no word about the
// viewer. A viewer that starts gets the path as one argument.
TEST_F(ChildProcessTest, TextViewer) {
  QWidget parent;
  setTextWindowParent(&parent);
  gViewerCommand.clear();
  showTextFile("/data/log.txt");
  gViewerCommand = "/no/such/viewer -r";
  showTextFile("/data/report.log", "Import problems of a.csv");
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  // The first call gave no title, so its window carries the path.
  EXPECT_EQ(textWindowTitles(parent), (std::vector<std::string>{"/data/log.txt", "Import problems of a.csv"}));

  gViewerCommand = shellWord(script(dir, "viewer", "echo \"$1\" > " + shellWord(dir.file("viewed")) + "\n"));
  // The blank and the semicolon would split this name if a shell read it; the viewer would then
  // log only /data/a.
  EXPECT_EQ(showTextFile("/data/a file; rm -rf x.txt"), 1);
  ASSERT_TRUE(waitFor([&] { return readFile(dir.file("viewed")).size() > 0; }));
  EXPECT_EQ(readFile(dir.file("viewed")), "/data/a file; rm -rf x.txt\n");
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_EQ(textWindowTitles(parent).size(), 2u) << "a viewer that starts shows the text";
  setTextWindowParent(nullptr);
}

// A viewer that finds no way to show the file (as xdg-open on a machine
// without any program for text) fails: when it ends, the program shows the
// text in its own window, with no box about the viewer; a viewer that
// stays open is left alone, and nobody waits for it.
TEST_F(ChildProcessTest, AViewerThatCannotShowTheFileLeavesTheTextToTheProgram) {
  QWidget parent;
  setTextWindowParent(&parent);
  gViewerCommand = shellWord(script(dir, "no-viewer", "echo \"no method available for opening '$1'\" >&2\nexit 3\n"));
  showTextFile("/tmp/QEL1.log", "Import problems of a.csv");
  ASSERT_TRUE(pumpUntil([&] { return !textWindowTitles(parent).empty(); }));
  EXPECT_EQ(textWindowTitles(parent), std::vector<std::string>{"Import problems of a.csv"});
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();

  gViewerCommand = shellWord(script(dir, "slow-viewer", "echo $$ > " + shellWord(dir.file("viewer.pid")) + "\nsleep 30\n"));
  const auto began = std::chrono::steady_clock::now();
  showTextFile("/tmp/QEL2.log");
  // The script sleeps for 30 seconds, so returning within 10 proves that the call did not wait for
  // it.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  ASSERT_TRUE(waitFor([&] { return !readFile(dir.file("viewer.pid")).empty(); }));
  const long long viewer = std::stoll(readFile(dir.file("viewer.pid")));
  // The condition is never true, so events run for the full 300 ms and a window opened too early
  // would show up in the count below.
  pumpUntil([] { return false; }, 300);
  EXPECT_EQ(textWindowTitles(parent).size(), 1u);
  EXPECT_FALSE(processGone(viewer));
  // Ended at last, and badly: the program shows the text then.
  ::kill(static_cast<pid_t>(viewer), SIGKILL);
  ASSERT_TRUE(pumpUntil([&] { return textWindowTitles(parent).size() == 2; }));
  EXPECT_TRUE(prompter.prompts().empty()) << prompter.lastText();
  EXPECT_TRUE(processGone(viewer)) << "reaped";
  setTextWindowParent(nullptr);
}

TEST_F(ChildProcessTest, CommandsRunInTheirDirectoryWithoutMovingTheProgram) {
  const QString before = QDir::currentPath();
  EXPECT_EQ(runShellCommand({"sh", "-c", "pwd > where; exit 3"}, paths.tempDir), 3);
  // The canonical path has no symbolic links and no trailing slash, as pwd is expected to print
  // it.
  EXPECT_EQ(readFile(paths.tempDir + "where"), fs::canonical(paths.tempDir).string() + "\n");
  EXPECT_EQ(QDir::currentPath(), before);
  EXPECT_EQ(runShellCommand({dir.file("no-such-tool")}, ""), kCommandNotStarted);
  // The shell kills itself, so it ends by a signal and has no exit code to hand back.
  EXPECT_EQ(runShellCommand({"sh", "-c", "kill -9 $$"}, ""), kCommandCrashed);
}

TEST_F(ChildProcessTest, DetachedProcesses) {
  // Here 0 means started and 1 not started. The relative file name turns up in tempDir only if the
  // process runs there.
  EXPECT_EQ(startDetachedProcess({"sh", "-c", "pwd > started"}, QString::fromStdString(paths.tempDir)), 0);
  ASSERT_TRUE(waitFor([&] { return fs::exists(paths.tempDir + "started"); }));
  EXPECT_EQ(startDetachedProcess({QString::fromStdString(dir.file("no-such-program"))}, ""), 1);
}

}  // namespace
}  // namespace qel
