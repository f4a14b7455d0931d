// What a change of a collection's station files does when the disk fills
// up: it stops, says which of the user's files could not be written and why
// (never a file it writes for itself), and leaves
// the collection's files as they were. On a small disk (a tmpfs, or a limit
// on file sizes where no mount is allowed) with less and less room, and
// with every single step of the change made to fail as a full disk would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "tests/qelmp/collection/change_fixture.h"
#include "tests/qelmp/collection/crash_harness.h"
#include "tests/qelmp/collection/small_disk.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Exit codes of a run on the small disk.
enum DiskRun { kRefused = 0, kDone = 1, kNotMade = 10, kNotFilled, kNotTold, kChanged };

// The file layer's report of a full disk, or the space check that Sort and
// Condense and the variable-set change make before they begin.
bool toldDiskFull(const std::string& text) {
  return text.find(": No space left on device") != std::string::npos ||
         text.find(": File too large") != std::string::npos ||
         text.find("Not enough disk space available") != std::string::npos;
}

// A message naming a file the change writes for itself instead of the
// user's file it stands for.
bool namesAChangesOwnFile(const std::string& text) {
  for (const char* mark : {".qelnew", ".rebuild", ".swap"})
    if (text.find(mark) != std::string::npos) return true;
  return false;
}

class DiskFullTest : public StationFileChangeTest {
 protected:
  ~DiskFullTest() override { setFileFaultHook(nullptr); }

  // On a small disk with room bytes left, the change either is done or is
  // refused with the file and the error named and the files as before.
  SmallDiskRun changeOnSmallDisk(const StationFileChange& change, const std::string& folder, long room) {
    fs::create_directories(dir.path() + "/" + folder);
    return runOnSmallDisk(dir.path() + "/" + folder, [&](SmallDisk& disk) {
      const std::string at = makeCollection(folder);
      const auto before = stationFileBytes(at);
      RCollection c(*host, host->currentStation());
      if (c.openFile(at + ".var") != 0) return kNotMade;
      if (!disk.fill(at, room)) return kNotFilled;
      const size_t told = prompts.prompts().size();
      const bool done = change.run(c, prompts);
      c.close(true);
      if (done) return kDone;
      if (prompts.prompts().size() == told || !toldDiskFull(prompts.lastText()) ||
          namesAChangesOwnFile(prompts.lastText())) {
        std::fprintf(stderr, "%s, room %ld: not told (%s)\n", change.name, room, prompts.lastText().c_str());
        return kNotTold;
      }
      if (stationFileBytes(at) == before && leftovers(at).empty()) return kRefused;
      for (const auto& [ext, bytes] : stationFileBytes(at))
        if (bytes != before.at(ext)) std::fprintf(stderr, "%s, room %ld: %s changed\n", change.name, room, ext.c_str());
      for (const std::string& file : leftovers(at)) std::fprintf(stderr, "%s, room %ld: left %s\n", change.name, room, file.c_str());
      return kChanged;
    });
  }
};

TEST_F(DiskFullTest, EveryChangeOnAFullDiskIsRefusedAndChangesNothing) {
  const long rooms[] = {0, 300, 4096, 65536};
  makeCollection("first");  // the one the children copy
  int refused = 0;
  DiskLimit used = DiskLimit::None;
  for (const StationFileChange& change : stationFileChanges()) {
    int refusedHere = 0;
    for (const long room : rooms) {
      const SmallDiskRun run = changeOnSmallDisk(change, change.name + std::to_string(room), room);
      used = run.limit;
      EXPECT_TRUE(run.result == kRefused || run.result == kDone) << change.name << ", room " << room << ": " << run.result;
      refusedHere += run.result == kRefused;
    }
    // A file-size limit lets a change through that writes no file beyond it.
    if (used == DiskLimit::Tmpfs) {
      EXPECT_GT(refusedHere, 0) << change.name;
    }
    refused += refusedHere;
  }
  RecordProperty("disk_full_runs", refused);
  std::printf("%d runs refused on a %s\n", refused, used == DiskLimit::Tmpfs ? "full tmpfs" : "file-size limit");
  EXPECT_GT(refused, 0);
}

// Each step of the change on the collection's files fails in turn, as
// writing to a full disk would. Up to the commit the change is refused and
// the collection stays as it was; a step after it leaves a change that
// opening the collection again completes (the user is told so), or one the
// change got past. Only the removal of a file of its own that is no longer
// needed, or the sync of the folder's entries, may fail unnoticed.
TEST_F(DiskFullTest, EveryStepOfEveryChangeMayFail) {
  int refused = 0, kept = 0;
  for (const StationFileChange& change : stationFileChanges()) {
    SCOPED_TRACE(change.name);
    const std::string reference = makeCollection(std::string(change.name) + "_ref");
    const auto before = stationFileBytes(reference);
    const int steps = stepsInFolder(reference, operationOn(reference, change));
    const auto after = stationFileBytes(reference);
    ASSERT_NE(before, after);
    for (int failing = 1; failing <= steps; ++failing) {
      const std::string at = makeCollection(change.name + std::to_string(failing));
      const auto [step, told] = runWithStepFailing(at, failing, operationOn(at, change));
      settle(at);
      const std::string state = whichState(stationFileBytes(at), before, after);
      const std::string where = "step " + std::to_string(failing) + " (" + step + "): " + told;
      if (told.find("as it was before") != std::string::npos) {
        EXPECT_EQ(state, "before") << where;
        ++refused;
      } else {
        EXPECT_EQ(state, "after") << where;
        ++kept;
      }
      if (!toldDiskFull(told)) {
        EXPECT_TRUE(step.rfind("remove ", 0) == 0 || step == "sync ") << where;
      }
      EXPECT_FALSE(namesAChangesOwnFile(told)) << where;
      EXPECT_EQ(leftovers(at), std::vector<std::string>{}) << where;
    }
  }
  RecordProperty("failed_steps_refused", refused);
  RecordProperty("failed_steps_kept", kept);
  std::printf("%d failing steps refused, %d after the commit kept the change\n", refused, kept);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace qel::test
