// The stations of an import run reach the collection together or not at
// all: an import that replaces stations (some of them grown, so that they
// move to the end) and appends others, interrupted at every step of the
// file layer and at random moments, run on a full disk, and run by two
// instances of the program on one collection.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "tests/qelmp/collection/change_fixture.h"
#include "tests/qelmp/collection/crash_harness.h"
#include "tests/qelmp/collection/small_disk.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRandomKills = 10;

// Station k of cruise P1 with the given depths; values from the label.
RStation p1Station(int k, const std::vector<float>& depths, float shift = 0.0f) {
  std::vector<std::vector<float>> columns(3);
  for (size_t i = 0; i < depths.size(); ++i) {
    columns[0].push_back(depths[i]);
    columns[1].push_back(20.0f - 0.1f * depths[i] + shift + k);
    columns[2].push_back(35.0f + 0.01f * static_cast<float>(i) + shift);
  }
  RStation st;
  fillStationOn(st, "P1", std::to_string(k).c_str(), 10.0f + k, 20.0f, 14, columns);
  return st;
}

const std::vector<float> kThree = {0, 10, 20};
const std::vector<float> kFive = {0, 10, 20, 30, 40};

// The run: new stations 21 and 22; stations 2 and 6 again with more samples
// (they no longer fit their blocks), 3 again with as many. Moved into place:
// a station holds half a megabyte, and the children that interrupt the run
// would otherwise copy each one twice more into fresh pages.
std::vector<RStation> incomingRun() {
  std::vector<RStation> run;
  run.reserve(5);
  run.push_back(p1Station(21, kThree));
  run.push_back(p1Station(2, kFive, 1));
  run.push_back(p1Station(3, kThree, 2));
  run.push_back(p1Station(22, kThree));
  run.push_back(p1Station(6, kFive, 1));
  return run;
}

class ImportConsistencyTest : public StationFileChangeTest {
 protected:
  ImportConsistencyTest() { platform::setSyncToDisk(false); }
  ~ImportConsistencyTest() override {
    setFileStepHook(nullptr);
    setFileFaultHook(nullptr);
    platform::setSyncToDisk(true);
  }

  // Stations 1 to 8 of cruise P1, as collection "c" of a folder of its own.
  std::string makeImportCollection(const std::string& folder) {
    return copyOfCollection(folder, [this](const std::string& at) {
      RCollection c(*host, host->currentStation());
      create(c, fs::path(at).parent_path().filename().string() + "/c",
             {"Depth [m]", "Temperature [C]", "Salinity [psu]"});
      EXPECT_TRUE(c.beginChange());
      for (int k = 1; k <= 8; ++k) {
        RStation st = p1Station(k, kThree);
        EXPECT_EQ(c.writeStation(0, &st, 1), 0);
      }
      EXPECT_TRUE(c.commitChange(""));
    });
  }

  // Imports the stations into the open collection in Add/Replace mode,
  // every station looked for and replaced without a question; the number
  // of stations the run stored.
  int importRun(RCollection& c, std::vector<RStation> stations) {
    CollectionImport run(c);
    run.beginImport(&input_, &input_, 0, cmd::ImportQ4xListing);
    run.state.mode = kImportAddReplace;
    run.state.checkExisting = 1;
    run.state.noQuestions = true;
    for (RStation& st : stations)
      if (run.storeImportedStation(st) != 0) break;
    run.finishImport(0);
    return run.state.stationsStored;
  }

  Interruptible importInto(const std::string& at) {
    return [this, at](const Ready& ready) {
      RCollection c(*host, host->currentStation());
      if (c.openFile(at + ".var") != 0) return;
      ready();
      importRun(c, incomingRun());
    };
  }

  std::string input_ = writeInput();

 private:
  std::string writeInput() {
    writeFile(dir.path() + "/run.q4x", "the run\n");
    return dir.path() + "/run.q4x";
  }
};

std::vector<std::string> labelsOf(RCollection& c) {
  std::vector<std::string> labels;
  StationHeader h;
  for (int n = 1; n <= c.stationCount; ++n)
    labels.push_back(c.readStationHeader(n, &h, nullptr) == 0 ? h.station : "?");
  return labels;
}

TEST_F(ImportConsistencyTest, ReplacedAndNewStationsAreStoredOnceEach) {
  const std::string at = makeImportCollection("plain");
  {
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(at + ".var"), 0);
    EXPECT_EQ(importRun(c, incomingRun()), 5);
  }
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(at + ".var"), 0);
  EXPECT_NE(readFile(at + ".var").find("     Nstat: 10\n"), std::string::npos);
  // The grown ones left their places for the end, in the order they came.
  EXPECT_EQ(labelsOf(c), (std::vector<std::string>{"1", "3", "4", "5", "7", "8", "21", "2", "22", "6"}));
  RStation st;
  ASSERT_EQ(c.readStation(8, &st, 0), 0);
  EXPECT_EQ(st.count[1], 5);
  EXPECT_FLOAT_EQ(valueOf(st, 2, 4), 20.0f - 4.0f + 1.0f + 2.0f);
  ASSERT_EQ(c.readStation(2, &st, 0), 0);
  EXPECT_EQ(st.count[1], 3);
  EXPECT_FLOAT_EQ(valueOf(st, 3, 1), 35.01f + 2.0f);
  EXPECT_NE(readFile(at + ".log").find("IMPORT     5 Stations " + input_), std::string::npos);
}

TEST_F(ImportConsistencyTest, InterruptedAnywhereTheImportLeavesTheFilesAsBeforeOrAsAfter) {
  const Interruptions counts = interruptEverywhere(
      "import", [this](const std::string& folder) { return makeImportCollection(folder); },
      [this](const std::string& at) { return importInto(at); }, kRandomKills);
  EXPECT_GT(counts.steps, 10);
  RecordProperty("import_stops", counts.steps);
  RecordProperty("import_kills", counts.killed);
}

// Exit codes of an import on the small disk.
enum DiskRun { kRefused = 0, kStored = 1, kNotMade = 10, kNotFilled, kNotTold, kCounted, kChanged };

TEST_F(ImportConsistencyTest, OnAFullDiskNothingIsImportedAndNothingCountsAStation) {
  makeImportCollection("first");  // the one the children copy
  int refused = 0;
  DiskLimit used = DiskLimit::None;
  for (const long room : {0L, 200L, 1000L, 4096L, 65536L}) {
    const std::string folder = "disk" + std::to_string(room);
    fs::create_directories(dir.path() + "/" + folder);
    const SmallDiskRun run = runOnSmallDisk(dir.path() + "/" + folder, [&](SmallDisk& disk) {
      const std::string at = makeImportCollection(folder);
      const auto before = stationFileBytes(at);
      const std::string logBefore = readFile(at + ".log");
      RCollection c(*host, host->currentStation());
      if (c.openFile(at + ".var") != 0) return kNotMade;
      if (!disk.fill(at, room)) return kNotFilled;
      const size_t seen = prompts.prompts().size();
      const int stored = importRun(c, incomingRun());
      c.close(true);
      if (stored == 5) return kStored;
      std::string told;
      for (size_t p = seen; p < prompts.prompts().size(); ++p) told += prompts.prompts()[p].text + "\n";
      if (told.find("No space left on device") == std::string::npos && told.find("File too large") == std::string::npos)
        return kNotTold;
      // Neither the run nor the collection log counts a station.
      if (stored != 0 || readFile(at + ".log") != logBefore) return kCounted;
      return stationFileBytes(at) == before && leftovers(at).empty() ? kRefused : kChanged;
    });
    used = run.limit;
    EXPECT_TRUE(run.result == kRefused || run.result == kStored) << "room " << room << ": " << run.result;
    refused += run.result == kRefused;
  }
  RecordProperty("disk_full_imports", refused);
  std::printf("%d imports refused on a %s\n", refused, used == DiskLimit::Tmpfs ? "full tmpfs" : "file-size limit");
  EXPECT_GT(refused, 0);
}

// Each step of the import on the collection's files fails in turn, as on a
// full disk: before the commit nothing is stored and the log has no import
// line; after it the stations stay. Only the removal of a file of the
// change's own or the sync of the folder's entries may fail unnoticed.
TEST_F(ImportConsistencyTest, EveryStepOfTheImportMayFailAsOnAFullDisk) {
  const std::string reference = makeImportCollection("ref");
  const auto before = stationFileBytes(reference);
  const int steps = stepsInFolder(reference, importInto(reference));
  const auto after = stationFileBytes(reference);
  int refused = 0, kept = 0;
  for (int failing = 1; failing <= steps; ++failing) {
    const std::string at = makeImportCollection("fail" + std::to_string(failing));
    const auto [step, told] = runWithStepFailing(at, failing, importInto(at));
    const std::string where = "step " + std::to_string(failing) + " (" + step + "): " + told;
    if (told.find("No space left on device") == std::string::npos) {
      EXPECT_TRUE(step.rfind("remove ", 0) == 0 || step == "sync ") << where;
    }
    settle(at);
    const bool undone = told.find("as it was before") != std::string::npos;
    EXPECT_EQ(whichState(stationFileBytes(at), before, after), undone ? "before" : "after") << where;
    if (undone) {
      EXPECT_EQ(readFile(at + ".log").find("IMPORT "), std::string::npos) << where;
      ++refused;
    } else {
      ++kept;
    }
    EXPECT_EQ(leftovers(at), std::vector<std::string>{}) << where;
  }
  RecordProperty("failed_steps_refused", refused);
  std::printf("import: %d failing steps refused, %d after the commit kept the stations\n", refused, kept);
  EXPECT_GT(refused, 0);
}

// Two instances of the program, as two processes: the one that opens the
// collection second gets it read-only and is told why; what the first
// imports is all there, and the second imports after it has closed.
TEST_F(ImportConsistencyTest, ASecondInstanceGetsTheCollectionReadOnlyAndNothingIsLost) {
  const std::string at = makeImportCollection("shared");
  int opened[2], go[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t first = fork();
  if (first == 0) {
    RCollection c(*host, host->currentStation());
    char byte = 0;
    const bool ready = c.openFile(at + ".var") == 0 && write(opened[1], "o", 1) == 1 && read(go[0], &byte, 1) == 1;
    std::vector<RStation> own;
    for (int k = 101; k <= 140; ++k) own.push_back(p1Station(k, kThree));
    const int stored = ready ? importRun(c, own) : -1;
    c.close(true);
    _exit(stored == 40 ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(read(opened[0], &byte, 1), 1);
  std::vector<RStation> second;
  for (int k = 201; k <= 210; ++k) second.push_back(p1Station(k, kThree));
  {
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(at + ".var"), 0);
    EXPECT_EQ(c.writable, 0);
    EXPECT_NE(prompts.lastText().find("is open for changes in another instance of the program"), std::string::npos)
        << prompts.lastText();
    // Its import is refused, and so is a rewrite of the whole collection.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    const size_t seen = prompts.prompts().size();
    EXPECT_EQ(importRun(c, second), 0);
    EXPECT_NE(prompts.prompts()[seen].text.find("is open read-only"), std::string::npos);
    EXPECT_EQ(prompts.lastText().find("0 Stations Imported"), 0u) << "the summary counts nothing";
    RStation work;
    EXPECT_EQ(c.sortAndCondense(&work), 0);
    EXPECT_NE(prompts.lastText().find("is open read-only"), std::string::npos) << prompts.lastText();
  }
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first instance stored its 40 stations";
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(at + ".var"), 0);
  EXPECT_EQ(c.writable, 1) << "closed by the first, the collection may be changed";
  EXPECT_EQ(importRun(c, second), 10);
  c.close(true);
  ASSERT_EQ(c.openFile(at + ".var"), 0);
  const std::vector<std::string> labels = labelsOf(c);
  ASSERT_EQ(labels.size(), 8u + 40u + 10u);
  EXPECT_EQ(labels[8], "101");
  EXPECT_EQ(labels[47], "140");
  EXPECT_EQ(labels[48], "201");
}

// Opening the collection while another instance is in the middle of a
// change leaves that change's files alone; the change then completes.
TEST_F(ImportConsistencyTest, OpeningDuringAnotherInstancesChangeLeavesItsFilesAlone) {
  const std::string at = makeImportCollection("busy");
  const std::string folder = fs::path(at).parent_path().string() + "/";
  int paused[2], go[2];
  ASSERT_EQ(pipe(paused), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t first = fork();
  if (first == 0) {
    RCollection c(*host, host->currentStation());
    if (c.openFile(at + ".var") != 0) _exit(2);
    // Paused when the commit begins: new data written, the journal begun.
    bool waited = false;
    setFileStepHook([&](const char* step, const std::string& path) {
      char byte = 0;
      if (waited || std::string(step) != "sync" || path != at + ".dob") return;
      waited = write(paused[1], "p", 1) == 1 && read(go[0], &byte, 1) == 1;
    });
    const int stored = importRun(c, incomingRun());
    setFileStepHook(nullptr);
    c.close(true);
    _exit(waited && stored == 5 ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(read(paused[0], &byte, 1), 1);
  std::vector<std::string> working;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string()[0] == '.') working.push_back(e.path().filename().string());
  EXPECT_NE(std::find(working.begin(), working.end(), ".c.swap"), working.end()) << "the journal is begun";
  const auto dobSize = fs::file_size(at + ".dob");
  {
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(c.openFile(at + ".var"), 0);
    EXPECT_EQ(c.writable, 0);
    EXPECT_EQ(c.stationCount, 8) << "the collection as committed";
  }
  EXPECT_TRUE(fs::exists(folder + ".c.swap"));
  EXPECT_EQ(fs::file_size(at + ".dob"), dobSize) << "the new data stay";
  ASSERT_EQ(write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(c.openFile(at + ".var"), 0);
  EXPECT_EQ(labelsOf(c), (std::vector<std::string>{"1", "3", "4", "5", "7", "8", "21", "2", "22", "6"}));
}

}  // namespace
}  // namespace qel::test
