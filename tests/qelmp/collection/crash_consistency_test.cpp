// Crash consistency of every change to a collection's station files: each
// change is interrupted at every step by which the file layer changes a file
// (a child process ends there, as a crash would) and at random moments (a
// child killed with SIGKILL); the collection opened again must have station
// files byte for byte as before the change or as after it, and nothing of
// the change may be left beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/textfile.h"
#include "qelmp/collection/collection_journal.h"
#include "platform/files.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "tests/qelmp/collection/change_fixture.h"
#include "tests/qelmp/collection/crash_harness.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRandomKills = 8;  // per change, besides one stop at every step

class CrashConsistencyTest : public StationFileChangeTest {
 protected:
  // A crash loses nothing a sync would keep: the tests spare the waits.
  CrashConsistencyTest() { platform::setSyncToDisk(false); }
  ~CrashConsistencyTest() override {
    setFileStepHook(nullptr);
    platform::setSyncToDisk(true);
  }
};

// One suite per change, so that they can run side by side.
class EveryChange : public CrashConsistencyTest, public ::testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Interrupted, EveryChange,
                         ::testing::Values("sort", "varset", "delete", "move", "replace", "editdata", "deletevalue",
                                           "editheader"));

TEST_P(EveryChange, InterruptedAnywhereLeavesTheFilesAsBeforeOrAsAfter) {
  const StationFileChange& change = stationFileChange(GetParam());
  ASSERT_EQ(GetParam(), change.name);
  const Interruptions counts = interruptEverywhere(
      change.name, [this](const std::string& folder) { return makeCollection(folder); },
      [this, &change](const std::string& at) { return operationOn(at, change); }, kRandomKills);
  EXPECT_GT(counts.steps, 3);
  RecordProperty("stops", counts.steps);
  RecordProperty("kills", counts.killed);
}

TEST_F(CrashConsistencyTest, AJournalThatNamesOtherFilesMovesNothing) {
  const std::string at = makeCollection("journal");
  const auto before = stationFileBytes(at);
  const std::string folder = fs::path(at).parent_path().string() + "/";
  writeFile(folder + "elsewhere.hob", "not a header file");
  writeFile(at + ".dob.keep", "kept");
  writeFile(folder + ".c.rebuild1.pat", std::string("h\0\0\0\0\0\0\0\0\4\0\0\0XXXX", 17));
  // A committed journal whose entries rename from outside the collection's
  // rebuilt files, onto a file of another name, out of the directory, and
  // patch from a file that is none of the collection's.
  writeFile(folder + ".c.swap", "QELSWAP2\ncommitted\npatches\n" + folder + "elsewhere.hob\n17\nrename\n" + folder +
                                    "elsewhere.hob\n" + at + ".hob\nrename\n" + at + ".dob.keep\n" + at +
                                    ".dob\nrename\n" + at + ".dob\n/tmp/qel-journal-target.dob\nend\n");
  settle(at);
  EXPECT_EQ(stationFileBytes(at), before);
  EXPECT_EQ(readFile(folder + "elsewhere.hob"), "not a header file");
  EXPECT_EQ(readFile(at + ".dob.keep"), "kept");
  EXPECT_FALSE(fs::exists("/tmp/qel-journal-target.dob"));
  EXPECT_FALSE(fs::exists(folder + ".c.swap")) << "the journal is used up";
  EXPECT_FALSE(fs::exists(folder + ".c.rebuild1.pat")) << "so are the files of the change";
}

// Stopped with a begun journal, the change touched nothing a reader uses:
// a read-only opening shows the collection as before. Stopped with a
// committed journal, the collection is half changed until the journal is
// carried out: a read-only opening refuses it and changes nothing.
TEST_F(CrashConsistencyTest, AReadOnlyOpeningShowsABegunChangeUndoneAndRefusesACommittedOne) {
  const std::string at = makeCollection("readonly");
  const std::string journalFile = fs::path(at).parent_path().string() + "/.c.swap";
  const Interruptible move = operationOn(at, stationFileChange("move"));
  bool sawBegun = false, sawCommitted = false;
  for (int stop = 1; !sawCommitted; ++stop) {
    ASSERT_FALSE(endChildBeforeStep(stop, move).empty()) << "the change ended before its commit";
    CollectionJournal journal;
    if (!parseJournal(platform::readTextLines(journalFile), journal)) continue;
    const auto half = stationFileBytes(at);
    RCollection c(*host, host->currentStation());
    const int opened = reopen(c, "readonly/c", false);
    if (journal.state == CollectionJournal::State::Begun) {
      sawBegun = true;
      ASSERT_EQ(opened, 0) << "after step " << stop;
      RStation st;
      ASSERT_EQ(c.readStation(2, &st, 0), 0);
      EXPECT_EQ(st.count[1], 3) << "station 2 as before";
    } else {
      sawCommitted = true;
      EXPECT_NE(opened, 0);
      EXPECT_EQ(c.isOpen, 0);
      EXPECT_NE(prompts.lastText().find("needs repair"), std::string::npos) << prompts.lastText();
    }
    c.close(true);
    EXPECT_EQ(stationFileBytes(at), half) << "a read-only opening changes nothing";
    if (!sawCommitted) settle(at);
  }
  EXPECT_TRUE(sawBegun);
  settle(at);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "readonly/c", false), 0) << "once completed it opens read-only too";
  EXPECT_EQ(c.stationCount, 5);
  RStation st;
  ASSERT_EQ(c.readStation(5, &st, 0), 0);
  EXPECT_EQ(st.count[1], 4) << "the moved station is the last";
}

}  // namespace
}  // namespace qel::test
