// The collection object: construction, close, load flags, map domain,
// iso-surface defaults, the current station and temporary files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bromlet/drawing/map_frame.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set_key.h"
#include "qelmp/common/run_status.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// A new collection already has labels in slots 0, 51 and 52, and lonVar and latVar point at the
// last two. These slots lie outside the range 1 to 50 that a closed collection reports for
// loading.
TEST_F(CollectionTest, ConstructionGivesAClosedEmptyCollection) {
  RCollection c(*host, host->currentStation());
  EXPECT_EQ(c.isOpen, 0);
  EXPECT_EQ(c.dataSource, 0);
  EXPECT_EQ(c.currentStation().cursor().index, -1);
  EXPECT_STREQ(c.variables().vars[0].label, "Distance [km]");
  EXPECT_STREQ(c.variables().vars[0].name, "Distance");
  EXPECT_STREQ(c.variables().vars[51].label, "Longitude");
  EXPECT_STREQ(c.variables().vars[52].plainLabel, "Latitude");
  EXPECT_EQ(c.variables().lonVar, 51);
  EXPECT_EQ(c.variables().latVar, 52);
  EXPECT_EQ(c.coverage.minCoverageLevels, 4);
  EXPECT_EQ(c.coverage.minCoveragePercent, 60);
  EXPECT_EQ(c.coverage.gapBase, 175.0f);
  EXPECT_EQ(c.coverage.gapFactor, 0.5f);
  EXPECT_EQ(c.coverage.gapMax, 700.0f);
  EXPECT_EQ(c.close(false), 1) << "closing a closed collection changes nothing";
  EXPECT_TRUE(host->caption.empty());
}

TEST_F(CollectionTest, CloseAsksBeforeSavingUnlessForced) {
  RecordingViews views;
  RCollection c(*host, host->currentStation());
  c.setViews(&views);
  create(c, "closing", {"Depth [m]"});
  ASSERT_TRUE(c.openStationLists());
  host->setCollectionCaption(c.paths.basePath);

  // Each cancel alone must keep the collection open. The first is taken back before the second is
  // set, otherwise the second close could return 0 because of the first and show nothing about the
  // section.
  views.cancelConfiguration = 1;
  EXPECT_EQ(c.close(false), 0);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(views.listsSaved, 0);
  views.cancelConfiguration = 0;
  views.cancelSection = 1;
  EXPECT_EQ(c.close(false), 0);
  // A copy of the path, taken while the collection is open, so that the check after the close does
  // not depend on what close leaves in selection.
  const std::string val = c.selection.valPath;
  EXPECT_TRUE(fs::exists(val));

  // cancelSection is still 1 here: a forced close goes through in spite of it, yet the lists are
  // saved, once.
  EXPECT_EQ(c.close(true), 1);
  EXPECT_EQ(c.isOpen, 0);
  EXPECT_EQ(c.dataSource, 0);
  EXPECT_EQ(views.configurationChanged, 0) << "a closed collection leaves no changes to save";
  EXPECT_EQ(views.listsSaved, 1);
  EXPECT_FALSE(fs::exists(val)) << "the temporary lists go";
  EXPECT_TRUE(host->caption.empty()) << "the base caption comes back";
}

// Two rules are at work: files of the collection's own prefix go whatever their age, and station
// lists of other runs go only when they are old. Each file that stays fails just one condition, so
// a rule applied too widely shows up by name.
TEST_F(CollectionTest, CloseRemovesOnlyItsOwnTemporaryFiles) {
  RCollection c(*host, host->currentStation());
  create(c, "temps", {"Depth [m]"});
  ASSERT_TRUE(c.openStationLists());
  const std::string tmp = host->temporaryDirectory();
  // The prefix must be followed by something other than a further digit: "_copy.nc" after it marks
  // the file as the collection's own, while "7.val" makes it part of a longer number.
  const std::string own = tmp + c.paths.tempPrefix + "_copy.nc";
  const std::string longerPrefix = tmp + c.paths.tempPrefix + "7.val";  // another run whose number starts alike
  const std::string oldList = tmp + "QEL42.sel";
  const std::string recentList = tmp + "QEL43.val";
  const std::string oldOther = tmp + "QELnotes.txt";
  const std::string oldFolder = tmp + "QEL44.sel";  // named like a list, but only files go
  for (const std::string& f : {own, longerPrefix, oldList, recentList, oldOther}) writeFile(f, "x");
  fs::create_directory(oldFolder);
  // 96 hours back. The times are set after the files are written, since writing gives them the
  // present time. The text file and the folder are aged too, so that only the name of the one and
  // the kind of the other can keep them; recentList keeps its fresh time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 4);
  for (const std::string& f : {oldList, oldOther, oldFolder}) fs::last_write_time(f, old);
  c.close(true);
  EXPECT_FALSE(fs::exists(own));
  EXPECT_FALSE(fs::exists(oldList)) << "a station list left by a run that ended four days ago";
  EXPECT_TRUE(fs::exists(longerPrefix));
  EXPECT_TRUE(fs::exists(recentList));
  EXPECT_TRUE(fs::exists(oldOther));
  EXPECT_TRUE(fs::is_directory(oldFolder));
}

TEST_F(CollectionTest, TemporaryListsGetUniqueNames) {
  // Both collections have their lists open at the same moment, so a name that is merely free again
  // after a close would not pass.
  RCollection a(*host, host->currentStation()), b(*host, host->currentStation());
  ASSERT_TRUE(a.openStationLists());
  ASSERT_TRUE(b.openStationLists());
  EXPECT_NE(a.selection.valPath, b.selection.valPath);
  EXPECT_EQ(a.selection.valPath, host->temporaryDirectory() + a.paths.tempPrefix + ".val");
  EXPECT_EQ(a.selection.selPath, host->temporaryDirectory() + a.paths.tempPrefix + ".sel");
  a.closeStationLists();
  b.closeStationLists();
  EXPECT_FALSE(fs::exists(a.selection.valPath));
}

TEST_F(CollectionTest, LoadFlagsFollowWindowsAndDerivedDependencies) {
  RCollection c(*host, host->currentStation());
  // Without an open collection there is no varCount to go by, so the flags of all the slots a
  // variable can take are counted.
  EXPECT_EQ(c.setVariablesToLoad(1, nullptr, nullptr), 50) << "closed: 1..50";
  create(c, "flags", {"Depth [m]", "Temperature", "Salinity", "Oxygen"});
  // Derived 5 from 2 and 3; derived 6 from 5 and 1.
  writableVariables(c).varCount = 6;
  writableVariables(c).vars[5].kind = 1;
  writableVariables(c).vars[5].depCount = 2;
  writableVariables(c).vars[5].deps[0] = 2;
  writableVariables(c).vars[5].deps[1] = 3;
  writableVariables(c).vars[6].kind = 2;
  writableVariables(c).vars[6].depCount = 2;
  writableVariables(c).vars[6].deps[0] = 5;
  writableVariables(c).vars[6].deps[1] = 1;

  // Only variable 6 is wanted at first. It brings in 5 and 1, and 5 in turn brings in 2 and 3, so
  // the dependencies must be followed through more than one level. The result counts the four
  // flags added, not the one that was already set.
  for (int v = 1; v <= 6; ++v) writableVariables(c).loadFlags[v] = v == 6;
  EXPECT_EQ(c.addDerivedDependencies(), 4);
  EXPECT_EQ(
      c.variables().loadFlags[5] + c.variables().loadFlags[2] + c.variables().loadFlags[3] + c.variables().loadFlags[1],
      4);
  EXPECT_EQ(c.variables().loadFlags[4], 0);

  // An axis may be given as a negative number, whose size is the variable. In view mode 0 the axes
  // -1 and 6 give variables 1 and 6, and 6 adds 5, 2 and 3: five flags, with 4 left out.
  WindowAxes window{-1, 6, 4};
  host->runStatus().setViewMode(0);
  EXPECT_EQ(c.setVariablesToLoad(1, &window, nullptr), 2 + 3) << "STATION ignores z";
  EXPECT_EQ(c.variables().loadFlags[4], 0);
  host->runStatus().setViewMode(1);
  // Variable 4 is now wanted twice, as the z axis and for validation, but counts once: 1, 6 and 4
  // from the window and 5, 2 and 3 as dependencies make six.
  c.selection.criteria.validateVar = 4;
  EXPECT_EQ(c.setVariablesToLoad(1, &window, nullptr), 3 + 3);
  host->runStatus().setViewMode(3);
  EXPECT_EQ(c.setVariablesToLoad(1, &window, nullptr), 6) << "SURFACE loads everything";

  // Indexed by variable number, so entry 0 is unused and the array needs varCount + 1 entries.
  // Variables 1, 3 and 6 are asked for, and 6 brings back 5 and 2, which makes five. The
  // validation variable 4 set above does not count in this mode.
  int wanted[7] = {0, 1, 0, 1, 0, 0, 1};
  EXPECT_EQ(c.setVariablesToLoad(2, nullptr, wanted), 6 - 3 + 2);
  EXPECT_EQ(c.variables().loadFlags[2], 1) << "needed again by variable 5";
  EXPECT_EQ(c.variables().loadFlags[4], 0);
  EXPECT_EQ(c.setVariablesToLoad(0, nullptr, nullptr), 6);

  // Patches take their two variables from the valid patch definitions.
  writableVariables(c).vars[6] = VariableDef{};
  // The fresh definition has dropped the dependencies on 5 and 1, so what gets loaded for variable
  // 6 now comes from the patches alone. The sign of xVar is ignored as with the axes: -3 stands
  // for variable 3. The second entry is not valid, so its variable 2 must stay unloaded.
  writableVariables(c).vars[6].kind = 17;
  writableVariables(c).vars[6].param = 2;
  c.patches.entries[0].valid = 1;
  c.patches.entries[0].xVar = -3;
  c.patches.entries[0].yVar = 4;
  c.patches.entries[1].valid = 0;
  c.patches.entries[1].xVar = 2;
  // The call before left every flag set, and then nothing could be added; the flags are put back
  // to variable 6 alone so that the result counts both patch variables.
  for (int v = 1; v <= 6; ++v) writableVariables(c).loadFlags[v] = v == 6;
  EXPECT_EQ(c.addDerivedDependencies(), 2);
  EXPECT_EQ(c.variables().loadFlags[3] + c.variables().loadFlags[4], 2);
  EXPECT_EQ(c.variables().loadFlags[2], 0);
}

// Only the writers VariableSetKey names change the variables: everyone
// else gets them read-only, and cannot make the key. Load flags saved around
// a pass come back as they were.
TEST_F(CollectionTest, VariablesAreReadOnlyButForTheirWriters) {
  static_assert(std::is_same_v<decltype(std::declval<RCollection&>().variables()), const VariableSet&>);
  static_assert(!std::is_default_constructible_v<VariableSetKey>);

  RCollection c(*host, host->currentStation());
  create(c, "saved_flags", {"Depth [m]", "Temperature", "Salinity"});
  int wanted[4] = {0, 0, 1, 0};
  c.setVariablesToLoad(2, nullptr, wanted);
  // auto makes a copy here, although variables() returns a reference; a reference would follow the
  // next call and there would be nothing to restore.
  const auto saved = c.variables().loadFlags;
  c.setVariablesToLoad(0, nullptr, nullptr);
  // Makes sure that loading everything did change the flags, otherwise the last comparison would
  // hold even if setLoadFlags did nothing.
  ASSERT_NE(c.variables().loadFlags, saved);
  c.setLoadFlags(saved);
  EXPECT_EQ(c.variables().loadFlags, saved);
}

TEST_F(CollectionTest, MapDomainStaysInsideTheLimits) {
  RCollection c(*host, host->currentStation());
  // The limits are given as lonMin, lonMax, latMin, latMax, but setMapDomain takes its corners as
  // lonMin, latMin, lonMax, latMax. Mixing up the two orders still compiles, as all of them are
  // floats.
  const MapDomain limits{-100.0f, 20.0f, -80.0f, 70.0f};
  c.selection.criteria.usePolygon = 1;
  EXPECT_EQ(c.setMapDomain(-60.0f, -10.0f, 10.0f, 50.0f, limits), 1);
  EXPECT_EQ(c.selection.criteria.lonMin, -60.0f);
  EXPECT_EQ(c.selection.criteria.latMax, 50.0f);
  EXPECT_EQ(c.selection.criteria.usePolygon, 0);
  // The same domain again is no change, hence 0.
  EXPECT_EQ(c.setMapDomain(-60.0f, -10.0f, 10.0f, 50.0f, limits), 0);
  // Longitudes -300 to -150 lie wholly west of the limit -100, so nothing is left of them. The
  // latitudes are treated on their own: -10 is kept and 90 is cut to 70.
  EXPECT_EQ(c.setMapDomain(-300.0f, -10.0f, -150.0f, 90.0f, limits), 1);
  EXPECT_EQ(c.selection.criteria.lonMin, -100.0f) << "an empty overlap takes the whole range";
  EXPECT_EQ(c.selection.criteria.lonMax, 20.0f);
  EXPECT_EQ(c.selection.criteria.latMin, -10.0f);
  EXPECT_EQ(c.selection.criteria.latMax, 70.0f);
}

TEST_F(CollectionTest, DefaultIsoSurfaceVariables) {
  RecordingViews views;
  RCollection c(*host, host->currentStation());
  c.setViews(&views);
  // The number of entries grows with the variables up to 8: 5 and 20 variables give the same
  // count. The checks below the loop see the entries of the last round, with 20 variables.
  for (auto [vars, count] : {std::pair{2, 5}, std::pair{5, 8}, std::pair{20, 8}}) {
    writableVariables(c).varCount = vars;
    c.initIsoSurfaceVariables();
    EXPECT_EQ(c.variables().isoVarCount, count);
  }
  EXPECT_EQ(c.variables().isoVars[0].variable, 51);
  EXPECT_EQ(c.variables().isoVars[1].variable, 52);
  EXPECT_EQ(c.variables().isoVars[2].variable, 0);
  EXPECT_EQ(c.variables().isoVars[3].kind, 3);
  EXPECT_EQ(c.variables().isoVars[5].kind, 5);
  EXPECT_EQ(c.variables().isoVars[5].variable, 3);
  EXPECT_EQ(c.variables().isoVars[7].surfaceVariable, 1);
  EXPECT_EQ(c.variables().isoVars[7].isoValue, -9999.0f);
  EXPECT_EQ(c.variables().isoVars[7].rangeMin, -1.0e10f);
  EXPECT_EQ(c.variables().isoVars[7].dirty, 1);
  EXPECT_STREQ(c.variables().isoVars[7].label, "iso 7");
}

TEST_F(CollectionTest, LoadStationMakesAListEntryCurrent) {
  RCollection c(*host, host->currentStation());
  create(c, "current", {"Depth [m]", "Temperature"});
  ASSERT_TRUE(c.openStationLists());
  RStation st;
  std::vector<float> twelve(12, 1.0f);
  fillStation(st, "X", "1", "B", 1, 1, {twelve, twelve});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  fillStation(st, "X", "2", "B", 1, 1, {{5}, {6}});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  // The list holds station 2 first and station 1 second, so a list index taken for a station
  // number would load the wrong station.
  ASSERT_TRUE(c.appendValidStation({2, 10, 20, 1.0f, 1.0f}));
  ASSERT_TRUE(c.appendValidStation({1, 30, 40, 1.0f, 1.0f}));
  StationListEntry e;
  ASSERT_TRUE(c.readValidStation(2, e));
  EXPECT_EQ(e.station, 1);
  EXPECT_EQ(e.y, 40);

  // Entry 2 is station 1 with 12 samples, so sample 1000 is brought down to the last index, 11.
  // Entry 1 is station 2 with a single sample, so 5 becomes 0.
  c.currentStation().select(c, 2, 1000);
  EXPECT_EQ(c.currentStation().cursor().index, 2);
  EXPECT_EQ(c.currentStation().cursor().sample, 11);
  EXPECT_STREQ(host->currentStation().station().header.station, "1");
  c.currentStation().select(c, 1, 5);
  EXPECT_EQ(c.currentStation().cursor().sample, 0);
  const int shown = host->currentStationShown;
  // List entries count from 1: 0 lies before the first of the two entries and 3 after the last.
  c.currentStation().select(c, 0, 0);
  c.currentStation().select(c, 3, 0);
  EXPECT_EQ(c.currentStation().cursor().index, 1) << "entries outside the list read nothing";
  EXPECT_EQ(host->currentStationShown, shown + 2) << "but the display is still refreshed";
}

// The list is read in blocks: every entry comes back once, in order, across
// block ends and in the last, partial block; a range past the list's end
// reads nothing.
TEST_F(CollectionTest, ValidStationsAreVisitedInListOrderAcrossBlocks) {
  RCollection c(*host, host->currentStation());
  create(c, "visited", {"Depth [m]", "Temperature"});
  ASSERT_TRUE(c.openStationLists());
  std::vector<StationListEntry> listed;
  // 8195 entries: two runs of 4096 and three more. The remainders keep x within 0 to 999 and y
  // within -699 to 0, which fits 16 bits, and the multiples of 0.25 and 0.5 are exact as floats,
  // so they can be compared for equality.
  for (int k = 1; k <= 2 * 4096 + 3; ++k)
    listed.push_back({k * 3, static_cast<int16_t>(k % 1000), static_cast<int16_t>(-k % 700), 0.25f * k, -0.5f * k});
  ASSERT_TRUE(c.appendValidStations(listed.data(), static_cast<int>(listed.size())));
  std::vector<StationListEntry> visited;
  c.forEachValidStation([&](const StationListEntry& e) { visited.push_back(e); });
  // Has to stop the test on failure, since the loop reads visited at every index of listed.
  ASSERT_EQ(visited.size(), listed.size());
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(visited[i].station, listed[i].station) << i;
    EXPECT_EQ(visited[i].x, listed[i].x) << i;
    EXPECT_EQ(visited[i].y, listed[i].y) << i;
    EXPECT_EQ(visited[i].lon, listed[i].lon) << i;
    EXPECT_EQ(visited[i].lat, listed[i].lat) << i;
  }
  StationListEntry out[2];
  // Starting at the last entry, two entries would reach one past the end and the whole read is
  // refused, while one entry from the same place is read.
  EXPECT_FALSE(c.readValidStations(c.selection.validCount, 2, out));
  EXPECT_FALSE(c.readValidStations(0, 1, out));
  EXPECT_TRUE(c.readValidStations(c.selection.validCount, 1, out));
  EXPECT_EQ(out[0].station, listed.back().station);
}

}  // namespace
}  // namespace qel::test
