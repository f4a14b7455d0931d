// Batch command files: reading the lines, the commands they run, what each
// may and may not do, when reading stops and how a failure is reported.
#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/mainwin/menutable.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/prompter.h"
#include "qelmp/mainwin/batchprompter.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

TEST(BatchLines, KeywordIsTheFirstWordAndCommentsAreCut) {
  struct Case {
    const char* line;
    BatchKeyword keyword;
    const char* word;
    const char* argument;
  };
  const Case cases[] = {
      {"open_collection   C:/data/test.var   # the test", BatchKeyword::OpenCollection, "open_collection",
       "C:/data/test.var"},
      {"\topen_collection\t/data/a b.var", BatchKeyword::OpenCollection, "open_collection", "/data/a b.var"},
      {"# open_collection /data/x.var", BatchKeyword::None, "", ""},
      {"  #quit", BatchKeyword::None, "", ""},
      {"", BatchKeyword::None, "", ""},
      {"   \t ", BatchKeyword::None, "", ""},
      {"load_cfg /cfg/ts.cfg", BatchKeyword::LoadConfiguration, "load_cfg", "/cfg/ts.cfg"},
      {"export_graphics map.png,0,150", BatchKeyword::ExportGraphics, "export_graphics", "map.png,0,150"},
      {"export_data /out/sel.txt", BatchKeyword::ExportData, "export_data", "/out/sel.txt"},
      {"quit", BatchKeyword::Quit, "quit", ""},
      {"quit   # done", BatchKeyword::Quit, "quit", ""},
      // A keyword inside another command's argument is part of the argument.
      {"export_data /x/load_cfg.txt", BatchKeyword::ExportData, "export_data", "/x/load_cfg.txt"},
      {"open_collection /runs/quit/a24.var", BatchKeyword::OpenCollection, "open_collection", "/runs/quit/a24.var"},
      // ... and a line whose first word is no keyword is an unknown command.
      {"please quit", BatchKeyword::Unknown, "please", ""},
      {"quitting", BatchKeyword::Unknown, "quitting", ""},
      {"xopen_collection a.var", BatchKeyword::Unknown, "xopen_collection", ""},
      // Names are trimmed of blanks only: digits and points stay.
      {"open_collection /data/2001/10.20 ", BatchKeyword::OpenCollection, "open_collection", "/data/2001/10.20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const BatchLine parsed = parseBatchLine(c.line);
    EXPECT_EQ(parsed.keyword, c.keyword);
    EXPECT_EQ(parsed.word, c.word);
    EXPECT_EQ(parsed.argument, c.argument);
  }
}

TEST(BatchLines, GraphicsExportNeedsWindowAndResolution) {
  struct Case {
    const char* argument;
    bool accepted;
    const char* file;
    int window;
    int resolution;
  };
  const Case cases[] = {
      {"map.png,0,150", true, "map.png", 0, 150},
      {" /out/all.png , -1 , 0", true, "/out/all.png", -1, 0},
      {"win.jpg,12,300,extra", true, "win.jpg", 12, 300},
      {"map.png,0", false, "", 0, 0},
      {"map.png,zero,150", false, "", 0, 0},
      {"map.png,0,", false, "", 0, 0},
      {"map.png", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    GraphicsExport request;
    ASSERT_EQ(parseGraphicsExport(c.argument, request), c.accepted);
    if (!c.accepted) continue;
    EXPECT_EQ(request.file, c.file);
    EXPECT_EQ(request.window, c.window);
    EXPECT_EQ(request.resolution, c.resolution);
  }
}

// Records what a command file asks for and answers as told.
class RecordingTarget : public BatchTarget {
 public:
  void setBatchMode(int mode) override {
    batchMode = mode;
    modes.push_back(mode);
  }
  bool commandAllowed(MenuCommandId id) override { return !refused.count(id); }
  std::string whyNotAllowed(MenuCommandId) override { return "no collection is open"; }
  CommandOutcome openCollection(const std::string& file) override {
    record("open " + file);
    if (file == "/data/missing.var") return CommandOutcome::failed("Collection /data/missing.var does not exist!");
    if (file == "/data/asks.var") {
      // What an open operation may say and ask: nothing of it may wait.
      platform::showMessage(platform::MessageIcon::Warning, "Opening ...",
                            "Collection files and/or collection directory are write-protected!\n\n"
                            "Data may not be modified!");
      answers.push_back(platform::prompter().ask(platform::MessageIcon::Question, "Saving Configuration As ...",
                                                 "Save now?", {"&Yes", "&No", "&Cancel"}, 0, 2));
      answers.push_back(platform::prompter().ask(platform::MessageIcon::Information, "Unzipping",
                                                 "Could not unzip a.zip!", {"&OK", "&Cancel"}, 1, -1));
      QDialog dialog;
      dialog.setWindowTitle("Set Graphics Resolution");
      answers.push_back(platform::prompter().runDialog(dialog));
      answers.push_back(platform::prompter().chooseFile({}).accepted ? 1 : 0);
      return CommandOutcome::failed();
    }
    return CommandOutcome::ok();
  }
  CommandOutcome loadConfiguration(const std::string& file) override {
    record("load " + file);
    if (loadFails) {
      platform::showMessage(platform::MessageIcon::None, "Loading ...",
                            "Configuration file  " + file + "  not found!");
      return CommandOutcome::failed();
    }
    return CommandOutcome::ok();
  }
  CommandOutcome exportGraphics(const GraphicsExport& r) override {
    record("graphics " + r.file + " " + std::to_string(r.window) + " " + std::to_string(r.resolution));
    return CommandOutcome::ok();
  }
  CommandOutcome exportData(const std::string& file) override {
    record("data " + file);
    if (abortDuringExport) abort = true;
    return CommandOutcome::ok();
  }
  void quit() override { record("quit"); }
  bool abortRequested() override { return abort; }

  std::vector<std::string> calls;
  std::vector<int> modes;
  std::vector<int> answers;
  std::set<MenuCommandId> refused;
  bool loadFails = false;
  bool abortDuringExport = false;
  bool abort = false;
  int batchMode = 1;

 private:
  // Every command runs in batch mode.
  void record(const std::string& call) { calls.push_back(call + (batchMode == 2 ? "" : " (not in batch mode)")); }
};

class BatchRunTest : public ::testing::Test {
 protected:
  BatchRun run(const std::string& text, bool quitAtEnd = false) {
    writeFile(file, text);
    return runCommandFile(file, target, quitAtEnd);
  }
  TempDir dir;
  std::string file = dir.file("run.cmd");
  RecordingTarget target;
  ScriptedPrompter user;  // must never be asked anything while a file runs
};

using Calls = std::vector<std::string>;

TEST_F(BatchRunTest, RunsEveryCommandInBatchModeAndThenLeavesIt) {
  const BatchRun result = run(
      "# a batch file\n"
      "open_collection /data/a24.var\r\n"
      "load_cfg /data/ts.cfg\n"
      "\n"
      "export_graphics /out/map.png,0,150\n"
      "export_data /out/selection.txt\n"
      "quit");
  EXPECT_EQ(target.calls, (Calls{"open /data/a24.var", "load /data/ts.cfg", "graphics /out/map.png 0 150",
                                 "data /out/selection.txt", "quit"}));
  EXPECT_EQ(target.modes, (std::vector<int>{2, 1}));
  EXPECT_FALSE(result.failed);
  EXPECT_TRUE(result.quit);
  EXPECT_EQ(batchFailureLine(file, result), "");
}

TEST_F(BatchRunTest, TheFirstFailureEndsTheFileWithItsLineCommandAndReason) {
  struct Case {
    const char* what;
    std::string text;
    Calls calls;
    long line;
    std::string report;  // the failure line after "run.cmd"
    bool escapeInExport = false;
  };
  const std::string tooLong = "open_collection /" + std::string(kMaxBatchLineLength, 'd') + ".var";
  const Case cases[] = {
      {"a collection that does not exist",
       "# open\nopen_collection /data/missing.var\nexport_data /out/a.txt\nquit\n",
       {"open /data/missing.var"},
       2,
       ":2: open_collection: Collection /data/missing.var does not exist!"},
      {"the message of a configuration that does not load",
       "open_collection /data/a24.var\nload_cfg /data/bad.cfg\nquit\n",
       {"open /data/a24.var", "load /data/bad.cfg"},
       2,
       ":2: load_cfg: Configuration file /data/bad.cfg not found!"},
      {"an unknown word", "open_collection /data/a24.var\nfrobnicate /data\nquit\n", {"open /data/a24.var"}, 2,
       ":2: unknown command \"frobnicate\" (open_collection, load_cfg, export_graphics, export_data or quit)"},
      {"a graphics line without a file name", "export_graphics  ,0,150\nquit\n", {}, 1,
       ":1: export_graphics: it needs a file name"},
      {"a command with nothing to act on", "open_collection   # which?\n", {}, 1,
       ":1: open_collection: it needs a file name"},
      {"a line too long to be a command", "open_collection /data/a24.var\n" + tooLong + "\nquit\n",
       {"open /data/a24.var"}, 2,
       ":2: the line is longer than " + std::to_string(kMaxBatchLineLength) + " characters"},
      {"Escape pressed during a line", "export_data /out/a.txt\nexport_data /out/b.txt\n", {"data /out/a.txt"}, 1,
       ":1: export_data: stopped: Escape was pressed", true},
      {"an empty file", "", {}, 0, ": the command file holds no command"},
      {"a file of comments", "# nothing\n\n   # to do\n", {}, 0, ": the command file holds no command"},
  };
  target.loadFails = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target.calls.clear();
    target.modes.clear();
    target.abort = false;
    target.abortDuringExport = c.escapeInExport;
    const BatchRun result = run(c.text);
    EXPECT_EQ(target.calls, c.calls);
    EXPECT_EQ(target.modes, (std::vector<int>{2, 1}));
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(batchFailureLine(file, result), file + c.report);
  }
  EXPECT_TRUE(user.prompts().empty());
}

// The lines a command file skips: a command whose menu command may not run
// now, and a picture line whose window or resolution is missing or not a
// number. Each is skipped with a warning naming it, and the next line runs;
// the run counts as not done.
TEST_F(BatchRunTest, SkippedLinesWarnAndTheNextLineRuns) {
  struct Case {
    const char* what;
    std::string text;
    std::set<MenuCommandId> refused;  // menu commands that may not run
    Calls calls;
    std::vector<std::string> warnings;  // after "run.cmd"
    bool quits = false;                 // the file ends with a quit that runs
  };
  const Case cases[] = {
      {"a configuration before any collection", "load_cfg /data/ts.cfg\nopen_collection /data/a24.var\nquit\n",
       {40209}, {"open /data/a24.var", "quit"},
       {":1: load_cfg: line skipped: not possible now: no collection is open"}, true},
      {"a picture without its resolution", "export_graphics map.png,0\nexport_data /out/a.txt\n", {},
       {"data /out/a.txt"},
       {":1: export_graphics: line skipped: it needs file,window,resolution: a file name and two whole numbers"}},
      {"a window that is no number", "export_graphics map.png,zero,150\nexport_graphics map.png,0,150\n", {},
       {"graphics map.png 0 150"},
       {":1: export_graphics: line skipped: it needs file,window,resolution: a file name and two whole numbers"}},
      {"an export and a quit that may not run", "export_data /out/a.txt\nquit\nopen_collection /data/a24.var\n",
       {40403, 40016}, {"open /data/a24.var"},
       {":1: export_data: line skipped: not possible now: no collection is open",
        ":2: quit: line skipped: not possible now: no collection is open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target.calls.clear();
    target.refused = c.refused;
    const BatchRun result = run(c.text);
    EXPECT_EQ(target.calls, c.calls);
    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.quit, c.quits) << "a quit that did not run ends nothing";
    EXPECT_FALSE(result.succeeded());
    std::vector<std::string> expected;
    for (const std::string& w : c.warnings) expected.push_back(file + w);
    EXPECT_EQ(batchWarningLines(file, result), expected);
    EXPECT_EQ(batchFailureLine(file, result), "");
  }
  EXPECT_TRUE(user.prompts().empty());
}

// A skipped line does not hide a later failure: both are reported, and
// reading stops at the failure.
TEST_F(BatchRunTest, ASkippedLineAndALaterFailureAreBothReported) {
  target.refused = {40209};
  const BatchRun result = run("load_cfg /data/ts.cfg\nopen_collection /data/missing.var\nexport_data /out/a.txt\n");
  EXPECT_EQ(target.calls, (Calls{"open /data/missing.var"}));
  EXPECT_EQ(batchWarningLines(file, result),
            std::vector<std::string>{file + ":1: load_cfg: line skipped: not possible now: no collection is open"});
  EXPECT_EQ(batchFailureLine(file, result), file + ":2: open_collection: Collection /data/missing.var does not exist!");
}

TEST_F(BatchRunTest, MissingOrUnreadableFileFailsAsAWhole) {
  for (const std::string& path : {dir.file("missing.cmd"), dir.path()}) {
    SCOPED_TRACE(path);
    target.modes.clear();
    const BatchRun result = runCommandFile(path, target);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(target.modes, (std::vector<int>{2, 1}));
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.line, 0);
    EXPECT_EQ(batchFailureLine(path, result).rfind(path + ": the command file cannot be read: ", 0), 0u)
        << batchFailureLine(path, result);
  }
}

// A script may feed the commands through a pipe: they run as they come, and
// the run ends when the writer closes it. A pipe nobody writes to ends the
// run at once as a file without commands, instead of holding the program up.
TEST_F(BatchRunTest, ACommandFileFedThroughAPipeRunsAndOneNobodyFeedsEndsAtOnce) {
  const std::string pipe = dir.file("fed.cmd");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  {
    // Held open for reading and writing, the pipe has a writer before the run opens it.
    const int writer = ::open(pipe.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    const std::string commands = "open_collection /data/a24.var\nexport_data /out/selection.txt\n";
    ASSERT_EQ(::write(writer, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    // Closed once the run has read every line, which ends the run's reading;
    // at the latest after a while, should the run never read them.
    std::thread closer([writer] {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      int unread = 1;
      while (::ioctl(writer, FIONREAD, &unread) == 0 && unread > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ::close(writer);
    });
    const BatchRun result = runCommandFile(pipe, target);
    closer.join();
    EXPECT_EQ(target.calls, (Calls{"open /data/a24.var", "data /out/selection.txt"}));
    EXPECT_FALSE(result.failed) << batchFailureLine(pipe, result);
  }
  target.calls.clear();
  const BatchRun unfed = runCommandFile(pipe, target);
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(batchFailureLine(pipe, unfed), pipe + ": the command file holds no command");
}

// Random bytes are no commands: the first line that holds anything is an
// unknown command, reported printable and short.
TEST_F(BatchRunTest, RandomBytesAreAnUnknownCommand) {
  std::string bytes = "\x01\x7f\xb0\xff\x05";
  bytes += std::string(200, '\x9c');
  bytes += "\nquit\n";
  const BatchRun result = run(bytes);
  ASSERT_TRUE(result.failed);
  EXPECT_EQ(result.line, 1);
  EXPECT_TRUE(target.calls.empty());
  const std::string report = batchFailureLine(file, result);
  EXPECT_EQ(report.find('\n'), std::string::npos);
  EXPECT_LT(report.size(), file.size() + 200);
  for (const char c : report) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << report;
}

TEST_F(BatchRunTest, NothingWaitsForTheUserAndTheFirstMessageIsTheReason) {
  const BatchRun result = run("open_collection /data/asks.var\n");
  // Notices are taken as read, questions answered "No" where they can be (not
  // saved), otherwise as the box's closing would; dialogs and file dialogs
  // are cancelled.
  EXPECT_EQ(target.answers, (std::vector<int>{1, 1, 0, 0}));
  EXPECT_TRUE(user.prompts().empty());
  EXPECT_TRUE(user.fileRequests().empty());
  EXPECT_EQ(batchFailureLine(file, result),
            file + ":1: open_collection: Collection files and/or collection directory are write-protected! "
                   "Data may not be modified!");
  // The user's prompter is back once the file has ended.
  EXPECT_EQ(&platform::prompter(), &user);
}

TEST_F(BatchRunTest, AFileRunForTheCommandLineClosesTheWindowAtItsEndInBatchMode) {
  struct Case {
    const char* text;
    Calls calls;
  };
  const Case cases[] = {
      {"open_collection /data/a24.var\n", {"open /data/a24.var", "quit"}},
      {"open_collection /data/missing.var\nexport_data /out/a.txt\n", {"open /data/missing.var", "quit"}},
      {"quit\nopen_collection /data/a24.var\n", {"quit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    target.calls.clear();
    run(c.text, true);
    EXPECT_EQ(target.calls, c.calls);
  }
}

TEST_F(BatchRunTest, OpeningIsAlwaysAllowed) {
  target.refused = {40001, 40002, 40003, 40016};  // a long operation runs
  const BatchRun result = run("open_collection /data/a24.var\n");
  EXPECT_EQ(target.calls, (Calls{"open /data/a24.var"}));
  EXPECT_FALSE(result.failed);
}

TEST_F(BatchRunTest, ReadingStopsAtOnceAfterQuit) {
  const BatchRun result = run("quit\nopen_collection /data/a24.var\nnonsense\n");
  EXPECT_EQ(target.calls, (Calls{"quit"}));
  EXPECT_FALSE(result.failed);
  EXPECT_EQ(target.batchMode, 1);
}

// Paths longer than the system's 255-character names still fit a line.
TEST_F(BatchRunTest, LongPathsAreReadWhole) {
  const std::string name = "/data/" + std::string(300, 'd') + "/" + std::string(3000, 'e') + "/a24.var";
  run("open_collection " + name + "\n");
  EXPECT_EQ(target.calls, (Calls{"open " + name}));
}

// What a terminal is given: printable ASCII and well-formed UTF-8 as they
// are, every other byte as \xNN.
TEST(BatchMessages, BytesATerminalCannotShowAreEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"run.cmd:1: open_collection: /data/a b.var", "run.cmd:1: open_collection: /data/a b.var"},
      {"/home/j\xC3\xB6rg/\xE2\x82\xAC.var", "/home/j\xC3\xB6rg/\xE2\x82\xAC.var"},  // UTF-8 names stay
      {"Temperature [\xB0" "C]", "Temperature [\\xb0C]"},                               // a Latin-1 degree sign
      {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},                                         // terminal controls
      {"\xC3", "\\xc3"},                                                                // a sequence cut short
      {"\xC0\xAF", "\\xc0\\xaf"},                                                       // an overlong '/'
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                                             // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                                    // beyond U+10FFFF
      {"\xF0\x9F\x8C\x8A", "\xF0\x9F\x8C\x8A"},                                       // a four-byte character
  };
  for (const Case& c : cases) EXPECT_EQ(terminalText(c.text), c.shown) << c.shown;
}

TEST(BatchMessages, AMessageBecomesOneReadableLine) {
  EXPECT_EQ(oneLine("File\n\n  /a/b.txt\n\ncould not be written."), "File /a/b.txt could not be written.");
  EXPECT_EQ(oneLine("\tbell\a and\r\nend  "), "bell? and end");
  const std::string longText(1000, 'x');
  EXPECT_LE(oneLine(longText).size(), 400u);
  EXPECT_EQ(oneLine(longText).substr(397), "...");
}

}  // namespace
}  // namespace qel::test
