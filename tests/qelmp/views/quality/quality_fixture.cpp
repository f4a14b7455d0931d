/*
 * Builds the collection on which the quality tests run and connects the tools' services to the
 * fixture. The constructor creates the collection, writes its stations, writes the variable file,
 * opens the station lists and only then selects stations and sets the quality limit. Tests read
 * the outcome back through stored and logLines, or from the vectors the service callbacks fill.
 */
#include "tests/qelmp/views/quality/quality_fixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/textfile.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "tests/support/missing_value.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
// Called from a member initialiser declared ahead of c, so the new host is in place when c binds
// its reference to it; the bool result gives that member its value.
bool QualityTest::installRecordingHost() {
  host = std::make_unique<ProgressRecordingHost>(dir.path() + "/tmp");
  host->setNames("tester", "testhost");
  return true;
}

QualityTest::QualityTest() {
  resetDlgParamBlock();
  create(c, "q",
         {"Depth [m]",
          "Temperature [\xB0"
          "C]",
          "Salinity [psu]"});
  RStation st;
  fillStation(st, "CR", "1", "B", 10.0f, 20.0f, {{10, 20, 30, 40}, {5, 30, kMiss, 25}, {35, 35, 35, 35}});
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "CR", "2", "B", 11.0f, 21.0f, {{10, 20, 30}, {-3, -2, 4}, {35, 35, 35}});
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "CR", "3", "B", 12.0f, 22.0f, {{10, 20}, {kMiss, kMiss}, {35, 35}});
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "CR", "4", "C", 13.0f, 23.0f, {{10, 20}, {100, 1}, {35, 35}}, {{0, 0}, {4, 0}, {0, 0}});
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "CR", "5", "B", 14.0f, 24.0f, {{10}, {99}, {35}});
  EXPECT_EQ(c.writeStation(0, &st, 0), 0);
  EXPECT_EQ(c.writeVarFile(c.paths.basePath), 0);
  EXPECT_TRUE(c.openStationLists());
  select({4, 1, 3, 2});
  c.resetSelectionCriteria(c.selection.criteria);
  c.selection.criteria.qualityLimit = 8;
  writableVariables(c).loadFlags.fill(1);

  // The callbacks capture this and write into fixture members, so services must not outlive the
  // fixture.
  services.showTextFile = [this](const std::string& path, const std::string&) { shownFiles.push_back(path); };
  services.runState = [this] { return runState; };
  services.setRunState = [this](int state) {
    runState = state;
    runStates.push_back(state);
  };
}

RStation QualityTest::stored(int n) {
  RStation st;
  EXPECT_EQ(c.readStation(n, &st, 0), 0);
  return st;
}

std::vector<std::string> QualityTest::logLines() const { return platform::readTextLines(c.paths.basePath + ".log"); }

void QualityTest::select(const std::vector<int>& stations) {
  c.clearValidStations();
  for (int n : stations) {
    StationListEntry entry;
    entry.station = n;
    EXPECT_TRUE(c.appendValidStation(entry));
  }
}

}  // namespace qel::test
