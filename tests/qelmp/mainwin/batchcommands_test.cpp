// Batch command files: reading the lines, the commands they run, what each
// may and may not do, and when reading stops.
#include "qelmp/mainwin/batchcommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

TEST(BatchLines, KeywordIsTheFirstWordAndCommentsAreCut) {
  struct Case {
    const char* line;
    BatchKeyword keyword;
    const char* argument;
  };
  const Case cases[] = {
      {"open_collection   C:/data/test.var   # the test", BatchKeyword::OpenCollection, "C:/data/test.var"},
      {"\topen_collection\t/data/a b.var", BatchKeyword::OpenCollection, "/data/a b.var"},
      {"# open_collection /data/x.var", BatchKeyword::None, ""},
      {"  #quit", BatchKeyword::None, ""},
      {"load_cfg /cfg/ts.cfg", BatchKeyword::LoadConfiguration, "/cfg/ts.cfg"},
      {"export_graphics map.png,0,150", BatchKeyword::ExportGraphics, "map.png,0,150"},
      {"export_data /out/sel.txt", BatchKeyword::ExportData, "/out/sel.txt"},
      {"quit", BatchKeyword::Quit, ""},
      {"quit   # done", BatchKeyword::Quit, ""},
      // A keyword inside another command's argument is part of the argument.
      {"export_data /x/load_cfg.txt", BatchKeyword::ExportData, "/x/load_cfg.txt"},
      {"open_collection /runs/quit/a24.var", BatchKeyword::OpenCollection, "/runs/quit/a24.var"},
      // ... and a keyword that is not the first word runs nothing.
      {"please quit", BatchKeyword::None, ""},
      {"quitting", BatchKeyword::None, ""},
      {"xopen_collection a.var", BatchKeyword::None, ""},
      {"", BatchKeyword::None, ""},
      // Names are trimmed of blanks only: digits and points stay.
      {"open_collection /data/2001/10.20 ", BatchKeyword::OpenCollection, "/data/2001/10.20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const BatchLine parsed = parseBatchLine(c.line);
    EXPECT_EQ(parsed.keyword, c.keyword);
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
  int openCollection(const std::string& file) override {
    record("open " + file);
    return failingOpens.count(file) ? 1 : 0;
  }
  int loadConfiguration(const std::string& file) override {
    record("load " + file);
    return loadResult;
  }
  int exportGraphics(const GraphicsExport& r) override {
    record("graphics " + r.file + " " + std::to_string(r.window) + " " + std::to_string(r.resolution));
    return 1;
  }
  int exportData(const std::string& file) override {
    record("data " + file);
    if (abortDuringExport) abort = true;
    return 1;
  }
  void quit() override { record("quit"); }
  bool abortRequested() override { return abort; }

  std::vector<std::string> calls;
  std::vector<int> modes;
  std::set<MenuCommandId> refused;
  std::set<std::string> failingOpens;
  int loadResult = 1;
  bool abortDuringExport = false;
  bool abort = false;
  int batchMode = 1;

 private:
  // Every command runs in batch mode.
  void record(const std::string& call) { calls.push_back(call + (batchMode == 2 ? "" : " (not in batch mode)")); }
};

class BatchRunTest : public ::testing::Test {
 protected:
  std::vector<std::string> run(const std::string& text) {
    writeFile(file, text);
    runCommandFile(file, target);
    return target.calls;
  }
  TempDir dir;
  std::string file = dir.file("run.cmd");
  RecordingTarget target;
};

using Calls = std::vector<std::string>;

TEST_F(BatchRunTest, RunsEveryCommandInBatchModeAndThenLeavesIt) {
  EXPECT_EQ(run("# a batch file\n"
                "open_collection /data/a24.var\r\n"
                "load_cfg /data/ts.cfg\n"
                "\n"
                "export_graphics /out/map.png,0,150\n"
                "export_data /out/selection.txt\n"
                "quit"),
            (Calls{"open /data/a24.var", "load /data/ts.cfg", "graphics /out/map.png 0 150",
                   "data /out/selection.txt", "quit"}));
  EXPECT_EQ(target.modes, (std::vector<int>{2, 1}));
}

TEST_F(BatchRunTest, MissingFileDoesNothingButLeavesBatchMode) {
  runCommandFile(dir.file("missing.cmd"), target);
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(target.modes, (std::vector<int>{2, 1}));
}

TEST_F(BatchRunTest, DisallowedCommandIsSkippedAndTheNextLineRead) {
  target.refused = {40209, 40403};  // no collection: Load Configuration and the export may not run
  EXPECT_EQ(run("load_cfg /data/ts.cfg\nexport_data /out/a.txt\nopen_collection /data/a24.var\n"),
            (Calls{"open /data/a24.var"}));
}

TEST_F(BatchRunTest, OpeningIsAlwaysAllowed) {
  target.refused = {40001, 40002, 40003, 40016};  // a long operation runs
  EXPECT_EQ(run("open_collection /data/a24.var\nquit\n"), (Calls{"open /data/a24.var"}));
}

TEST_F(BatchRunTest, GraphicsLineWithoutResolutionIsSkipped) {
  EXPECT_EQ(run("export_graphics map.png,0\nexport_graphics map.png,0,150\n"), (Calls{"graphics map.png 0 150"}));
}

TEST_F(BatchRunTest, FailingCommandStopsTheFile) {
  struct Case {
    const char* what;
    std::string text;
    Calls calls;
  };
  const Case cases[] = {
      {"open of a missing collection", "open_collection /data/missing.var\nexport_data /out/a.txt\nquit\n",
       {"open /data/missing.var"}},
      {"configuration not loaded", "open_collection /data/a24.var\nload_cfg /data/bad.cfg\nquit\n",
       {"open /data/a24.var", "load /data/bad.cfg"}},
  };
  target.failingOpens = {"/data/missing.var"};
  target.loadResult = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target.calls.clear();
    target.modes.clear();
    EXPECT_EQ(run(c.text), c.calls);
    EXPECT_EQ(target.modes, (std::vector<int>{2, 1}));
  }
}

TEST_F(BatchRunTest, ReadingStopsAtOnceAfterQuit) {
  EXPECT_EQ(run("quit\nopen_collection /data/a24.var\n"), (Calls{"quit"}));
  EXPECT_EQ(target.batchMode, 1);
}

TEST_F(BatchRunTest, AbortDuringALineStopsTheFileAfterIt) {
  target.abortDuringExport = true;
  EXPECT_EQ(run("export_data /out/a.txt\nexport_data /out/b.txt\n"), (Calls{"data /out/a.txt"}));
}

TEST_F(BatchRunTest, LongLinesAreReadWhole) {
  const std::string name = "/data/" + std::string(300, 'd') + "/a24.var";
  EXPECT_EQ(run("open_collection " + name + "\n"), (Calls{"open " + name}));
}

}  // namespace
}  // namespace qel::test
