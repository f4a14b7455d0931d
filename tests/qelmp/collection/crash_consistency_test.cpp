// Crash consistency of the rewrites of a whole collection: each rewrite is
// interrupted at every step by which the file layer changes a file (a child
// process ends there, as a crash would), and the collection opened again must
// hold every station either as before the rewrite or as after it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "qelmp/collection/binary_file.h"
#include "tests/qelmp/collection/collection_fixture.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct Rewrite {
  const char* name;
  // Runs the rewrite on the open collection; true when it reports success.
  std::function<bool(RCollection&, ScriptedPrompter&)> run;
};

bool sortAndCondense(RCollection& c, ScriptedPrompter&) {
  RStation work;
  return c.sortAndCondense(&work) == 1;
}

// Keeps depth, drops temperature, moves salinity up and adds oxygen.
bool changeVariableSet(RCollection& c, ScriptedPrompter&) {
  VariableDef list[kVariableSlots];
  list[1] = c.vars[1];
  list[1].param = 1;
  list[2] = c.vars[3];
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
  c.validCount = 2;
  prompts.answer("&Yes");
  return c.deleteSelectedStations() == 2;
}

// Station 2 gains a sample, so it no longer fits its block and moves to the end.
bool moveStationToTheEnd(RCollection& c, ScriptedPrompter&) {
  RStation st;
  if (c.readStation(2, &st, 0) != 0) return false;
  const std::string cruise = st.header.cruise, label = st.header.station, type = st.header.type;
  fillStation(st, cruise.c_str(), label.c_str(), type.c_str(), 3, 4,
              {{5, 15, 25, 35}, {9, 8, 7, 6}, {35, 35.1f, 35.2f, 35.3f}});
  return c.writeStation(2, &st, 0) == 0;
}

const Rewrite kRewrites[] = {
    {"sort", sortAndCondense},
    {"varset", changeVariableSet},
    {"delete", deleteStations},
    {"move", moveStationToTheEnd},
};

class CrashConsistencyTest : public CollectionTest {
 protected:
  ~CrashConsistencyTest() override { setFileStepHook(nullptr); }

  // Five stations of two cruises and three variables, closed.
  void makeCollection(const std::string& name) {
    RCollection c(*host);
    create(c, name, {"Depth [m]", "Temperature", "Salinity"});
    const std::vector<std::tuple<const char*, const char*, std::vector<std::vector<float>>>> stations = {
        {"MT18", "10", {{30, 10}, {3, 1}, {kMiss, kMiss}}},
        {"AB12", "7", {{5, 15, 25}, {9, 8, 7}, {35, 35.1f, 35.2f}}},
        {"MT18", "2", {{20}, {2}, {34}}},
        {"MT18", "33", {{40}, {4}, {34.5f}}},
        {"MT18", "2", {{25}, {2.5f}, {kMiss}}},
    };
    RStation st;
    for (const auto& [cruise, label, columns] : stations) {
      fillStation(st, cruise, label, "B", 1, 2, columns);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    ASSERT_EQ(c.writeVarFile(c.basePath), 0);
  }

  // What a reader of the collection sees: its variables, then each station
  // with its header labels and values, in collection order.
  std::vector<std::string> contents(const std::string& name) {
    RCollection c(*host);
    if (c.openFile(base(name) + ".var") != 0) return {"does not open"};
    std::vector<std::string> out;
    for (int v = 1; v <= c.storedVarCount; ++v) out.push_back(c.vars[v].label);
    RStation st;
    for (int n = 1; n <= c.stationCount; ++n) {
      if (c.readStation(n, &st, 0) != 0) {
        out.push_back("station " + std::to_string(n) + " unreadable");
        continue;
      }
      std::string row = std::string(st.header.cruise) + "/" + st.header.station + "/" + st.header.type + ":";
      for (const std::vector<float>& column : columnsOf(st, c.storedVarCount)) {
        for (float x : column) row += " " + std::to_string(x);
        row += ";";
      }
      out.push_back(row);
    }
    c.close(true);
    return out;
  }

  // The steps by which the rewrite changes files, counted in this process.
  int countSteps(const std::string& name, const Rewrite& rewrite) {
    RCollection c(*host);
    EXPECT_EQ(c.openFile(base(name) + ".var"), 0);
    int steps = 0;
    setFileStepHook([&](const char*, const std::string&) { ++steps; });
    EXPECT_TRUE(rewrite.run(c, prompts)) << rewrite.name;
    setFileStepHook(nullptr);
    c.close(true);
    return steps;
  }

  // Runs the rewrite in a child process that ends just before step `stop`.
  // Returns what the step was ("" when the rewrite ended first).
  std::string crashAt(const std::string& name, const Rewrite& rewrite, int stop) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      RCollection c(*host);
      if (c.openFile(base(name) + ".var") != 0) _exit(2);
      int steps = 0;
      setFileStepHook([&](const char* step, const std::string& path) {
        if (++steps < stop) return;
        const std::string what = std::string(step) + " " + fs::path(path).filename().string();
        if (write(pipeEnds[1], what.data(), what.size()) < 0) _exit(4);
        _exit(0);
      });
      rewrite.run(c, prompts);
      _exit(3);
    }
    close(pipeEnds[1]);
    std::string what;
    char buffer[256];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) what.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << rewrite.name << " did not stop at step " << stop;
    return what;
  }
};

TEST_F(CrashConsistencyTest, EveryRewriteInterruptedAtEveryStepLeavesTheOldOrTheNewCollection) {
  for (const Rewrite& rewrite : kRewrites) {
    SCOPED_TRACE(rewrite.name);
    const std::string reference = std::string(rewrite.name) + "_ref";
    makeCollection(reference);
    const std::vector<std::string> before = contents(reference);
    const int steps = countSteps(reference, rewrite);
    const std::vector<std::string> after = contents(reference);
    ASSERT_NE(before, after) << "the rewrite changes the collection";
    ASSERT_GT(steps, 3);

    bool sawOld = false, sawNew = false;
    for (int stop = 1; stop <= steps; ++stop) {
      const std::string name = std::string(rewrite.name) + std::to_string(stop);
      makeCollection(name);
      ASSERT_EQ(contents(name), before);
      const std::string step = crashAt(name, rewrite, stop);
      const std::vector<std::string> now = contents(name);
      const bool isOld = now == before, isNew = now == after;
      EXPECT_TRUE(isOld || isNew) << "interrupted before step " << stop << " (" << step << ")";
      sawOld = sawOld || isOld;
      sawNew = sawNew || isNew;
      // Opening again finished or undid everything: nothing of the rewrite is left.
      for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string file = e.path().filename().string();
        EXPECT_NE(file.rfind("." + name + ".", 0), 0u) << "left after step " << stop << " (" << step << "): " << file;
      }
    }
    EXPECT_TRUE(sawOld) << "an early interruption keeps the old collection";
    EXPECT_TRUE(sawNew) << "a late interruption keeps the new collection";
  }
}

TEST_F(CrashConsistencyTest, AJournalThatNamesOtherFilesMovesNothing) {
  makeCollection("journal");
  const std::string before = readFile(base("journal") + ".hob");
  writeFile(dir.file("elsewhere.hob"), "not a header file");
  writeFile(base("journal") + ".dob.keep", "kept");
  // A damaged journal: renames from outside the collection's rebuilt files,
  // onto a file of another name, and out of the directory.
  writeFile(dir.file(".journal.swap"), "QELSWAP1\n" + dir.file("elsewhere.hob") + "\n" + base("journal") + ".hob\n" +
                                           base("journal") + ".dob.keep\n" + base("journal") + ".dob\n" +
                                           base("journal") + ".dob\n/tmp/qel-journal-target.dob\n");
  const std::vector<std::string> listed = contents("journal");
  EXPECT_EQ(listed.size(), 3u + 5u);
  EXPECT_EQ(readFile(base("journal") + ".hob"), before);
  EXPECT_EQ(readFile(dir.file("elsewhere.hob")), "not a header file");
  EXPECT_EQ(readFile(base("journal") + ".dob.keep"), "kept");
  EXPECT_FALSE(fs::exists("/tmp/qel-journal-target.dob"));
  EXPECT_FALSE(fs::exists(dir.file(".journal.swap"))) << "the journal is used up";
}

}  // namespace
}  // namespace qel::test
