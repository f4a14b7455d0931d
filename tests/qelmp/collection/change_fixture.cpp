/*
 * Builds a small station collection, changes it in one of several ways, and stops, fails or kills
 * the change partway to learn whether its files end up as before or as after. The fixture builds
 * and settles the collection once and hands out copies. operationOn wraps a change so that it
 * opens a copy, calls ready and then runs; stepsInFolder and runWithStepFailing set their fault
 * hook from ready, so file steps of the opening stay uncounted. interruptEverywhere takes the step
 * count and both reference states from an uninterrupted run, then compares every interrupted copy
 * with them after reopening it.
 */
#include "tests/qelmp/collection/change_fixture.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

namespace fs = std::filesystem;

namespace {

bool sortAndCondense(RCollection& c, ScriptedPrompter&) {
  RStation work;
  return c.sortAndCondense(&work) == 1;
}

// Keeps depth, drops temperature, moves salinity up and adds oxygen.
bool changeVariableSet(RCollection& c, ScriptedPrompter&) {
  // Entries are used from 1, as in the collection's own list. param names the old variable an
  // entry takes its data from: salinity moves from 3 to 2 and keeps param 3, while oxygen has no
  // source and gets 0.
  VariableDef list[kVariableSlots];
  list[1] = c.variables().vars[1];
  list[1].param = 1;
  list[2] = c.variables().vars[3];
  list[2].param = 3;
  setVariableLabel(list[3], "Oxygen [umol/kg]", 7, 1);
  list[3].param = 0;
  RStation work;
  return c.changeVariableSet(&work, list, 3) == 1;
}

bool deleteStations(RCollection& c, ScriptedPrompter& prompts) {
  c.clearValidStations();
  c.appendValidStation({2, 0, 0, 0, 0});
  c.appendValidStation({4, 0, 0, 0, 0});
  // Set by hand to match the two stations appended above.
  c.selection.validCount = 2;
  // The answer must be queued before the call that asks for it.
  prompts.answer("&Yes");
  return c.deleteSelectedStations() == 2;
}

// Station 2 again with other values: grown, the same size.
bool rewriteStation2(RCollection& c, const std::vector<std::vector<float>>& columns) {
  RStation st;
  if (c.readStation(2, &st, 0) != 0) return false;
  // Copied out first, because fillStation writes into the same station these header texts live in.
  const std::string cruise = st.header.cruise, label = st.header.station, type = st.header.type;
  fillStation(st, cruise.c_str(), label.c_str(), type.c_str(), 3, 4, columns);
  return c.writeStation(2, &st, 0) == 0;
}

// A sample more: the station no longer fits its block and moves to the end.
bool moveStationToTheEnd(RCollection& c, ScriptedPrompter&) {
  // Four samples where station 2 was built with three.
  return rewriteStation2(c, {{5, 15, 25, 35}, {9, 8, 7, 6}, {35, 35.1f, 35.2f, 35.3f}});
}

// As many values: written over its old block.
bool replaceWithSameSize(RCollection& c, ScriptedPrompter&) {
  return rewriteStation2(c, {{6, 16, 26}, {8, 7, 6}, {34, 34.1f, 34.2f}});
}

// What the data editor stores: station 3 read whole, one value and one flag
// changed, written back in place.
bool editData(RCollection& c, ScriptedPrompter&) {
  RStation st;
  if (c.readStation(3, &st, 0) != 0) return false;
  // start[2] is the place of the first temperature value, and flags are indexed like values.
  // Station 3 has a single sample, so this turns its 2 into 2.25, and the next line marks its
  // salinity of 34.
  st.values[static_cast<size_t>(st.start[2])] = 2.25f;
  st.flags[static_cast<size_t>(st.start[3])] = kFlagQuestionable;
  return c.writeStation(3, &st, 0) == 0;
}

// The data editor deleting the only salinity of station 4: the block of the
// variable goes and the station shrinks in place.
bool deleteValue(RCollection& c, ScriptedPrompter&) {
  RStation st;
  if (c.readStation(4, &st, 0) != 0) return false;
  st.values[static_cast<size_t>(st.start[3])] = kMiss;
  return c.writeStation(4, &st, 0) == 0;
}

// What the header editor stores: station 2 with another label and position.
bool editHeader(RCollection& c, ScriptedPrompter&) {
  StationHeader h;
  // Read together with the header and handed back unchanged, so that the edit touches no
  // variable's value count.
  int16_t counts[kStationVarSlots] = {};
  if (c.readStationHeader(2, &h, counts) != 0) return false;
  setHeaderText(h.station, sizeof h.station, "7a");
  h.lat = -3.5f;
  return c.writeStationHeader(2, &h, counts) == 0;
}

}  // namespace

const std::vector<StationFileChange>& stationFileChanges() {
  // Static, so the entries outlive every operation that keeps a reference to one of them.
  static const std::vector<StationFileChange> changes = {
      {"sort", sortAndCondense},      {"varset", changeVariableSet},    {"delete", deleteStations},
      {"move", moveStationToTheEnd},  {"replace", replaceWithSameSize}, {"editdata", editData},
      {"deletevalue", deleteValue},   {"editheader", editHeader},
  };
  return changes;
}

const StationFileChange& stationFileChange(const std::string& name) {
  for (const StationFileChange& change : stationFileChanges())
    if (name == change.name) return change;
  // An unknown name gives the first entry, the sort.
  return stationFileChanges().front();
}

std::string StationFileChangeTest::makeCollection(const std::string& folder) {
  return copyOfCollection(folder, [this](const std::string& at) {
    RCollection c(*host, host->currentStation());
    create(c, fs::path(at).parent_path().filename().string() + "/c", {"Depth [m]", "Temperature", "Salinity"});
    // Stations are numbered from 1 in this order, and the changes above rely on it: 2 has three
    // samples, 3 has one, and 4 has a single salinity. The cruises are out of order, and 3 and 5
    // share cruise and label, which gives sorting and condensing something to work on.
    const std::vector<std::tuple<const char*, const char*, std::vector<std::vector<float>>>> stations = {
        {"MT18", "10", {{30, 10}, {3, 1}, {kMiss, kMiss}}},
        {"AB12", "7", {{5, 15, 25}, {9, 8, 7}, {35, 35.1f, 35.2f}}},
        {"MT18", "2", {{20}, {2}, {34}}},
        {"MT18", "33", {{40}, {4}, {34.5f}}},
        {"MT18", "2", {{25}, {2.5f}, {kMiss}}},
    };
    RStation st;
    EXPECT_TRUE(c.beginChange());
    for (const auto& [cruise, label, columns] : stations) {
      fillStation(st, cruise, label, "B", 1, 2, columns);
      EXPECT_EQ(c.writeStation(0, &st, 0), 0);
    }
    EXPECT_TRUE(c.commitChange(""));
  });
}

std::string StationFileChangeTest::copyOfCollection(const std::string& folder,
                                                    const std::function<void(const std::string& base)>& build) {
  // The first call decides what is built; later calls on the same fixture copy that original and
  // leave their build unused.
  if (original_.empty()) {
    original_ = dir.path() + "/original";
    fs::create_directories(original_);
    build(original_ + "/c");
    settle(original_ + "/c");
  }
  const std::string target = dir.path() + "/" + folder;
  fs::create_directories(target);
  // Files of the same name are replaced, but others already in the target stay, so each run needs
  // a folder name of its own to start from the original state.
  for (const auto& e : fs::directory_iterator(original_))
    fs::copy_file(e.path(), target + "/" + e.path().filename().string(), fs::copy_options::overwrite_existing);
  return target + "/c";
}

// Opens and closes the collection once, so that whatever opening does to the files is done before
// their bytes are compared or copied.
void StationFileChangeTest::settle(const std::string& at) {
  RCollection c(*host, host->currentStation());
  EXPECT_EQ(c.openFile(at + ".var"), 0);
  c.close(true);
}

// The path is copied into the operation but the change is held by reference, so it must outlive
// the operation. If the collection does not open, ready is never called. The change's own result
// is dropped; callers judge by the files and the prompts.
Interruptible StationFileChangeTest::operationOn(const std::string& at, const StationFileChange& change) {
  return [this, at, &change](const Ready& ready) {
    RCollection c(*host, host->currentStation());
    if (c.openFile(at + ".var") != 0) return;
    ready();
    change.run(c, prompts);
  };
}

std::vector<std::string> StationFileChangeTest::leftovers(const std::string& at) {
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(fs::path(at).parent_path())) {
    const std::string file = e.path().filename().string();
    if (file[0] == '.') left.push_back(file);
  }
  return left;
}

int StationFileChangeTest::stepsInFolder(const std::string& at, const Interruptible& operation) {
  const std::string folder = fs::path(at).parent_path().string();
  int steps = 0;
  operation([&] {
    setFileFaultHook([&](const char*, const std::string& path) {
      // Adds 1 when the path begins with the folder; returning 0 lets the step go ahead.
      steps += path.rfind(folder, 0) == 0;
      return 0;
    });
  });
  // The hook refers to local variables, so it has to go before they do.
  setFileFaultHook(nullptr);
  return steps;
}

StationFileChangeTest::FailedStep StationFileChangeTest::runWithStepFailing(const std::string& at, int failing,
                                                                            const Interruptible& operation) {
  const std::string folder = fs::path(at).parent_path().string();
  // Prompts pile up over the fixture's life; those from this index on belong to this run.
  const size_t seen = prompts.prompts().size();
  FailedStep failed;
  int count = 0;
  operation([&] {
    setFileFaultHook([&, failing](const char* kind, const std::string& path) {
      // The count grows only for paths in the folder, and just one step fails. With failing 3,
      // steps 1 and 2 pass, step 3 gets ENOSPC, and step 4 and later pass again, so any cleanup
      // can do its work. If there are fewer steps, failed.step stays empty.
      if (path.rfind(folder, 0) != 0 || ++count != failing) return 0;
      failed.step = std::string(kind) + " " + fs::path(path).filename().string();
      return ENOSPC;
    });
  });
  setFileFaultHook(nullptr);
  for (size_t p = seen; p < prompts.prompts().size(); ++p) failed.told += prompts.prompts()[p].text + "\n";
  return failed;
}

StationFileChangeTest::Interruptions StationFileChangeTest::interruptEverywhere(
    const std::string& name, const std::function<std::string(const std::string&)>& make,
    const std::function<Interruptible(const std::string&)>& operation, int kills) {
  Interruptions counts;
  std::map<std::string, std::string> before, after;
  // Opened again, the collection must be as before or as after.
  auto check = [&](const std::string& at, const std::string& context) {
    // Reopening comes first: the bytes and the leftover dot files are judged as the next user of
    // the collection would find them.
    settle(at);
    const std::string state = whichState(stationFileBytes(at), before, after);
    EXPECT_TRUE(state == "before" || state == "after") << name << ", " << context << ": " << state;
    counts.asBefore += state == "before";
    counts.asAfter += state == "after";
    EXPECT_EQ(leftovers(at), std::vector<std::string>{}) << name << ", " << context;
  };
  // Stop 0 counts the steps on the reference collection in this process,
  // each later one ends a child before its step: one call of runToStep for
  // both (crash_harness.h says why).
  for (int stop = 0; stop <= counts.steps; ++stop) {
    const std::string at = make(name + (stop == 0 ? std::string("_ref") : std::to_string(stop)));
    if (stop == 0) before = stationFileBytes(at);
    const StepRun run = runToStep(stop, operation(at));
    if (stop == 0) {
      counts.steps = run.steps;
      after = stationFileBytes(at);
      // Were both states equal, the comparison in check could not tell an undone change from a
      // finished one.
      EXPECT_NE(before, after) << name << " changes the collection";
      continue;
    }
    EXPECT_FALSE(run.endedBefore.empty()) << name << " ended before step " << stop;
    check(at, "stopped before step " + std::to_string(stop) + " (" + run.endedBefore + ")");
  }
  // Checked ahead of the random kills, so these two counts come from the stops at known steps
  // alone.
  EXPECT_GT(counts.asBefore, 0) << name << ": an early stop keeps the old collection";
  EXPECT_GT(counts.asAfter, 0) << name << ": a late stop keeps the new collection";
  // Timed on a copy of its own, since the timed run changes the collection. The kill moments are
  // drawn from that duration, and the seed goes into each message.
  KillTimes times(workDuration(operation(make(name + "_timing"))));
  for (counts.kills = 1; counts.kills <= kills; ++counts.kills) {
    const std::string at = make(name + "_kill" + std::to_string(counts.kills));
    counts.killed += killChildAfter(times.next(), operation(at));
    check(at, "killed at random (seed " + std::to_string(times.seed()) + ", kill " + std::to_string(counts.kills) + ")");
  }
  // The loop leaves its counter one too high, 21 after 20 kills, so it is set back to the number
  // done.
  counts.kills = kills;
  std::printf("%s: stopped at each of %d steps, killed %d times of which %d interrupted it; %d times as before, %d as "
              "after\n",
              name.c_str(), counts.steps, kills, counts.killed, counts.asBefore, counts.asAfter);
  return counts;
}

}  // namespace qel::test
