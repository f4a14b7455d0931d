// Storing the stations of an import run: append, replace with and without
// questions, Undo, the search for the same station, merge and update.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// The tests run a CollectionImport over a small collection with scripted answers, then read back
// the stored stations, the counters in run->state and the recorded prompts. seed() writes stations
// straight into the collection, while storeRun() takes stations built in memory through
// beginImport, storeImportedStation and finishImport, in that order. Answers are queued before the
// run and used up in the order in which it asks, so a queue out of step with the questions changes
// what gets stored. Station and variable numbers count from 1, with 0 for no station found, but
// levels count from 0: valueOf(stored(1), 2, 0) is the first temperature of the first station.
class StoreStationTest : public ImportTest {
 protected:
  // The order fixes the variable numbers used below: 1 is depth, 2 temperature, 3 salinity, 4
  // oxygen.
  void SetUp() override { create({"Depth [m]", "Temperature [C]", "Salinity [psu]", "Oxygen [umol/kg]"}); }

  // One run storing the stations with the given mode; the summary answered.
  void storeRun(std::vector<RStation*> stations, int mode, const std::string& summary = "&OK") {
    // A positive result means there is input to work on; a missing file gives 0. The stations come
    // from the vector, not from the marker file's text. A failed ASSERT leaves only this helper,
    // not the calling test.
    ASSERT_GT(run->beginImport(&marker_, &marker_, 0, cmd::ImportWhpBottleFile), 0);
    run->state.mode = mode;
    run->state.checkExisting = 1;
    // Queued behind the answers of the test itself, so it is left for the summary at the end. An
    // empty string queues nothing, as the merge and update tests need.
    if (!summary.empty()) prompts.answer(summary);
    // A non-zero result ends the loop early, but finishImport still runs, as it does after a full
    // run.
    for (RStation* st : stations)
      if (run->storeImportedStation(*st) != 0) break;
    run->finishImport(1);
  }
  // Some stations already in the collection, with an inventory.
  void seed(int n) {
    // Station k lies at 10 + k degrees east, so neighbours are a whole degree apart and never fall
    // within each other's search window. Tests rely on these values: station "2" is at 12 E, 20 N
    // on day 14 with temperatures 5, 6, 7.
    for (int k = 1; k <= n; ++k) {
      RStation st;
      fillStationOn(st, "C1", std::to_string(k).c_str(), 10.0f + k, 20.0f, 14, {{0, 10, 20}, {5, 6, 7}});
      ASSERT_EQ(collection->writeStation(0, &st, 1), 0);
    }
    collection->cruiseCount = collection->checkInventory(1);
  }
  std::string marker_ = file("input.txt", "x");
};

// Three matches but only two questions: "No" keeps station 1, "Yes To All" replaces station 2 and
// also covers station 3. The declined station is not counted as stored, hence 2.
TEST_F(StoreStationTest, ReimportAsksBeforeReplacingAndYesToAllStopsAsking) {
  seed(3);
  RStation a, b, c;
  fillStationOn(a, "C1", "1", 11.0f, 20.0f, 14, {{0, 10, 20}, {8, 8, 8}});
  fillStationOn(b, "C1", "2", 12.0f, 20.0f, 14, {{0, 10, 20}, {9, 9, 9}});
  fillStationOn(c, "C1", "3", 13.0f, 20.0f, 14, {{0, 10, 20}, {1, 1, 1}});
  prompts.answer("No");
  prompts.answer("Yes To All");
  storeRun({&a, &b, &c}, kImportAddReplace);
  EXPECT_EQ(collection->stationCount, 3);
  EXPECT_FLOAT_EQ(valueOf(stored(1), 2, 0), 5.0f);  // No kept it
  EXPECT_FLOAT_EQ(valueOf(stored(2), 2, 0), 9.0f);
  EXPECT_FLOAT_EQ(valueOf(stored(3), 2, 0), 1.0f);  // replaced without a question
  EXPECT_EQ(prompts.captionCount("Confirm Station Replace"), 2);
  EXPECT_EQ(run->state.stationsStored, 2);
}

TEST_F(StoreStationTest, SameStationWithinADayAndAFifthOfADegree) {
  seed(1);  // station "1" at 11 E, 20 N, 14 July 1998
  struct Case {
    float lon, lat;
    int day;
    int found;
  };
  // The stored cast is at 11 E, 20 N on day 14. An offset of 0.15 degrees together with one day
  // still matches; two days, or 0.25 degrees in either direction, do not.
  const Case cases[] = {{11.15f, 20.0f, 15, 1}, {11.0f, 20.15f, 13, 1}, {11.0f, 20.0f, 16, 0},
                        {11.25f, 20.0f, 14, 0}, {11.0f, 19.75f, 14, 0}};
  for (const Case& c : cases) {
    RStation st;
    fillStationOn(st, "C1", "1", c.lon, c.lat, c.day, {{0}, {1}});
    EXPECT_EQ(run->findExistingStation(st), c.found) << c.lon << " " << c.lat << " " << c.day;
  }
  // Position and day are identical here; the different station label alone must prevent a match.
  RStation other;
  fillStationOn(other, "C1", "2", 11.0f, 20.0f, 14, {{0}, {1}});
  EXPECT_EQ(run->findExistingStation(other), 0);
}

// -30 and 330 degrees are the same meridian (-30 + 360 = 330). Comparing the raw numbers would put
// the casts 360 degrees apart, and a reimport would append a duplicate.
TEST_F(StoreStationTest, WesternLongitudeMatchesItsStoredForm) {
  RStation st;
  fillStationOn(st, "C1", "1", 330.0f, 20.0f, 14, {{0, 10}, {5, 6}});
  ASSERT_EQ(collection->writeStation(0, &st, 1), 0);
  collection->checkInventory(1);
  RStation incoming;
  fillStationOn(incoming, "C1", "1", -30.0f, 20.0f, 14, {{0}, {1}});
  EXPECT_EQ(run->findExistingStation(incoming), 1);
}

// A cast of station C1/225 in September 1998 at lon (east) with one
// temperature at its three levels.
void castOf(RStation& st, int day, int hour, int minute, float lon, float temperature) {
  // The helper takes only the day, so month, hour and minute are set after it.
  fillStationOn(st, "C1", "225", lon, 10.0f, day, {{0, 10, 20}, {temperature, temperature, temperature}});
  st.header.month = 9;
  st.header.hour = static_cast<int16_t>(hour);
  st.header.minute = static_cast<int16_t>(minute);
}

// Two casts of one station, Sep 2 14:54 and Sep 3 00:13, 0.05 degrees
// apart: both lie within the day and the fifth of a degree of either.
// Imported again, in either order, each goes to its own stored cast in every
// mode that replaces, merges or updates: none is lost, none stored twice.
TEST_F(StoreStationTest, EachCastOfARepeatedStationGoesToItsOwnStoredCast) {
  struct Case {
    int mode;
    bool reversed;
  };
  const Case cases[] = {{kImportAddReplace, false}, {kImportAddReplace, true}, {kImportMerge, false},
                        {kImportMerge, true},       {kImportUpdate, false},    {kImportUpdate, true}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.reversed ? ", reversed" : ""));
    // Each case gets a fresh collection under its own name, so casts stored by one mode cannot be
    // found by the next.
    collection->close(true);
    CollectionTest::create(*collection, "casts" + std::to_string(i), {"Depth [m]", "Temperature [C]"});
    RStation first, second;
    castOf(first, 2, 14, 54, 208.0f, 5.0f);
    castOf(second, 3, 0, 13, 208.05f, 15.0f);
    ASSERT_EQ(collection->writeStation(0, &first, 1), 0);
    ASSERT_EQ(collection->writeStation(0, &second, 1), 0);
    collection->cruiseCount = collection->checkInventory(1);
    RStation again1, again2;
    // The same positions in western form: 208 - 360 = -152 and 208.05 - 360 = -151.95. The search
    // has to match them to the stored casts and also pick the nearer one.
    castOf(again1, 2, 14, 54, -152.0f, 5.0f);
    castOf(again2, 3, 0, 13, -151.95f, 15.0f);
    if (c.mode == kImportAddReplace) prompts.answer("Yes To All");
    // Taking the first cast within the window would fail in the reversed order: the Sep 3 cast
    // comes first and also lies within the window of the Sep 2 cast, which is station 1.
    if (c.reversed) storeRun({&again2, &again1}, c.mode, c.mode == kImportAddReplace ? "&OK" : "");
    else storeRun({&again1, &again2}, c.mode, c.mode == kImportAddReplace ? "&OK" : "");
    ASSERT_EQ(collection->stationCount, 2);
    // Keyed by day, because a station's place in the collection is not what is tested. A lost or
    // doubled cast leaves one key missing, and a merge into the wrong cast would average 5 and 15
    // to 10.
    std::map<int, float> temperatureByDay;
    for (int k = 1; k <= 2; ++k) {
      const RStation s = stored(k);
      EXPECT_EQ(s.count[1], 3);
      EXPECT_EQ(s.count[2], 3);
      temperatureByDay[s.header.day] = valueOf(s, 2, 2);
    }
    EXPECT_EQ(temperatureByDay, (std::map<int, float>{{2, 5.0f}, {3, 15.0f}}));
    EXPECT_EQ(run->state.stationsStored, 2);
    // Merged and updated stations count as replaced too, since the expectation is the same in all
    // three modes.
    EXPECT_EQ(run->state.stationsReplaced, 2);
  }
}

// The question names both casts by date, time and position, so that the
// user can tell which one would be replaced.
TEST_F(StoreStationTest, TheReplaceQuestionNamesBothCasts) {
  RStation stored1;
  castOf(stored1, 2, 14, 54, 208.0f, 5.0f);
  ASSERT_EQ(collection->writeStation(0, &stored1, 1), 0);
  collection->cruiseCount = collection->checkInventory(1);
  RStation incoming;
  castOf(incoming, 3, 0, 13, -151.95f, 15.0f);
  prompts.answer("No");
  storeRun({&incoming}, kImportAddReplace);
  // An ASSERT, because front() below needs at least one recorded prompt. The replace question is
  // the first one of the run; the summary follows it.
  ASSERT_EQ(prompts.captionCount("Confirm Station Replace"), 1);
  // Both longitudes are shown in western form, whatever form they came in: the stored 208 becomes
  // 360 - 208 = 152.000 W, the incoming -151.95 becomes 151.950 W.
  EXPECT_EQ(prompts.prompts().front().text,
            "Station: C1  - 225  - B Already in Collection!\n\n"
            "Incoming:  9/3/1998 00:13  151.950 W  10.000 N\n"
            "Stored:    9/2/1998 14:54  152.000 W  10.000 N\n\nReplace It?");
}

// Replacements that grew move behind the other stations, which move up: the
// later incoming stations still replace their own.
TEST_F(StoreStationTest, ReplacementsThatMoveLeaveTheOthersFoundByTheirPlace) {
  seed(4);
  RStation grown1, grown3, small4, small2;
  // Stations 1 and 3 grow from 3 levels to 5 and 4, so they no longer fit their old place. The
  // order goes from 1 2 3 4 to 2 3 4 1 and then to 2 4 1 3, while 4 and 2 keep their size and are
  // replaced where they stand.
  fillStationOn(grown1, "C1", "1", 11.0f, 20.0f, 14, {{0, 10, 20, 30, 40}, {1, 1, 1, 1, 1}});
  fillStationOn(grown3, "C1", "3", 13.0f, 20.0f, 14, {{0, 10, 20, 30}, {3, 3, 3, 3}});
  fillStationOn(small4, "C1", "4", 14.0f, 20.0f, 14, {{0, 10, 20}, {4, 4, 4}});
  fillStationOn(small2, "C1", "2", 12.0f, 20.0f, 14, {{0, 10, 20}, {2, 2, 2}});
  prompts.answer("Yes To All");
  storeRun({&grown1, &grown3, &small4, &small2}, kImportAddReplace);
  ASSERT_EQ(collection->stationCount, 4);
  std::vector<std::string> stations;
  for (int k = 1; k <= 4; ++k) {
    const RStation s = stored(k);
    // Each entry reads station:levels:first temperature, so "1:5:1" is station 1 with five levels
    // and the new value 1. That shows order, size and content in one comparison.
    stations.push_back(std::string(s.header.station) + ":" + std::to_string(s.count[1]) + ":" +
                       std::to_string(static_cast<int>(valueOf(s, 2, 0))));
  }
  EXPECT_EQ(stations, (std::vector<std::string>{"2:3:2", "4:3:4", "1:5:1", "3:4:3"}));
}

TEST_F(StoreStationTest, UndoTakesBackTheAppendedStationsOnly) {
  seed(3);
  // Station 1 comes back with more levels (it moves behind the others), and
  // two new stations are appended around it.
  RStation n1, grown, n2;
  fillStationOn(n1, "C2", "1", 50.0f, 0.0f, 1, {{0}, {1}});
  fillStationOn(grown, "C1", "1", 11.0f, 20.0f, 14, {{0, 10, 20, 30, 40}, {2, 2, 2, 2, 2}});
  fillStationOn(n2, "C2", "2", 51.0f, 0.0f, 1, {{0}, {1}});
  prompts.answer("Yes");
  // Before the undo the order is C1/2, C1/3, C2/1, C1/1, C2/2. Cutting off the last two stations
  // would delete the replaced C1/1 and leave C2/1 behind, so the undo has to know which stations
  // were appended.
  storeRun({&n1, &grown, &n2}, kImportAddReplace, "&Undo");
  ASSERT_EQ(collection->stationCount, 3);
  std::vector<std::string> labels;
  for (int k = 1; k <= 3; ++k) {
    RStation s = stored(k);
    labels.push_back(std::string(s.header.cruise) + "/" + s.header.station);
    if (labels.back() == "C1/1") {
      EXPECT_EQ(s.count[1], 5);  // the replacement stays
    }
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"C1/2", "C1/3", "C1/1"}));
  // The counter goes back to 0 even though the replacement of C1/1 stays in the collection.
  EXPECT_EQ(run->state.stationsStored, 0);
}

TEST_F(StoreStationTest, UndoAfterPlainAppendsRestoresTheCount) {
  seed(2);
  RStation a, b;
  fillStationOn(a, "C3", "1", 1.0f, 1.0f, 1, {{0}, {1}});
  fillStationOn(b, "C3", "2", 2.0f, 1.0f, 1, {{0}, {1}});
  // "&Cancel" at the summary takes the appended stations back just as "&Undo" does: the count goes
  // from 4 to 2.
  storeRun({&a, &b}, kImportAddReplace, "&Cancel");
  EXPECT_EQ(collection->stationCount, 2);
}

TEST_F(StoreStationTest, MergeJoinsNearLevelsAndAddsFarOnes) {
  seed(1);  // levels 0, 10, 20 m with temperatures 5, 6, 7
  RStation incoming;
  // The level at 5 m joins the stored one at 0 m; 50 m is far from every stored level and becomes
  // a fourth. The flag 4 belongs to the incoming temperature 7 at 5 m.
  fillStationOn(incoming, "C1", "1", 11.0f, 20.0f, 14, {{5, 50}, {7, 3}, {35, 34}},
              {{0, 0}, {4, 0}, {0, 0}});
  storeRun({&incoming}, kImportMerge, "");
  RStation s = stored(1);
  ASSERT_EQ(s.count[1], 4);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 3), 50.0f);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 0), 6.0f);  // (5 + 7) / 2 at level 0
  // The flag of the incoming value carries over to the mean, so averaging does not hide a doubtful
  // input.
  EXPECT_EQ(flagOf(s, 2, 0), kFlagQuestionable);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 3), 3.0f);
  // The stored station has no salinity, so the joined level takes 35 as it is instead of a mean.
  // The level at 10 m has no incoming partner and stays missing.
  EXPECT_FLOAT_EQ(valueOf(s, 3, 0), 35.0f);
  EXPECT_EQ(valueOf(s, 3, 1), kMiss);
  EXPECT_EQ(run->state.stationsStored, 1);
}

TEST_F(StoreStationTest, MergeToleranceGrowsWithDepth) {
  RStation deep;
  fillStationOn(deep, "C1", "1", 11.0f, 20.0f, 14, {{1000}, {5}});
  ASSERT_EQ(collection->writeStation(0, &deep, 1), 0);
  collection->checkInventory(1);
  RStation incoming;
  // At 1000 m a level 15 m away is still joined, giving (5 + 7) / 2 = 6, while one 25 m away is
  // added as a level of its own.
  fillStationOn(incoming, "C1", "1", 11.0f, 20.0f, 14, {{1015, 1025}, {7, 9}});
  storeRun({&incoming}, kImportMerge, "");
  RStation s = stored(1);
  ASSERT_EQ(s.count[1], 2);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 0), 6.0f);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 1), 1025.0f);
}

// Temperature is replaced as a whole profile: only 10 m gets a value, 9, and the old 5 at the
// surface is gone instead of being kept. Salinity is not in the input and keeps its three values.
// count[2] falls to 1 while the station keeps its three levels, so count[] holds the values of a
// variable, not the levels.
TEST_F(StoreStationTest, UpdateReplacesTheProfilesItBringsAndKeepsTheOthers) {
  RStation old;
  fillStationOn(old, "C1", "1", 11.0f, 20.0f, 14, {{0, 10, 20}, {5, 6, 7}, {35, 35, 35}});
  ASSERT_EQ(collection->writeStation(0, &old, 1), 0);
  collection->checkInventory(1);
  RStation incoming;
  fillStationOn(incoming, "C1", "1", 11.0f, 20.0f, 14, {{10}, {9}});
  storeRun({&incoming}, kImportUpdate, "");
  RStation s = stored(1);
  ASSERT_EQ(s.count[1], 3);
  EXPECT_EQ(valueOf(s, 2, 0), kMiss);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 1), 9.0f);
  EXPECT_EQ(s.count[2], 1);
  EXPECT_EQ(s.count[3], 3);
}

// Merge mode does not append, so neither C9 station raises the count. "&No" at the first warning
// turns off further ones; they are counted by text so that other prompts do not matter.
TEST_F(StoreStationTest, MergeOfAnUnknownStationStoresNothingAndCanSilenceTheWarning) {
  seed(1);
  RStation a, b;
  fillStationOn(a, "C9", "1", 1.0f, 1.0f, 1, {{0}, {1}});
  fillStationOn(b, "C9", "2", 1.0f, 1.0f, 1, {{0}, {1}});
  prompts.answer("&No");
  storeRun({&a, &b}, kImportMerge, "");
  EXPECT_EQ(collection->stationCount, 1);
  int warnings = 0;
  for (const RecordedPrompt& p : prompts.prompts())
    if (p.text == "Station not Found ...") ++warnings;
  EXPECT_EQ(warnings, 1);
}

TEST_F(StoreStationTest, AbortQuestionStopsTheRun) {
  seed(1);
  RStation a, b;
  fillStationOn(a, "C1", "1", 11.0f, 20.0f, 14, {{0}, {1}});
  fillStationOn(b, "C3", "1", 1.0f, 1.0f, 1, {{0}, {1}});
  prompts.answer("Cancel");  // the replace question: asks to abort at once
  prompts.answer("&Yes");
  // After the abort neither the replacement of station 1 nor the later append of C3/1 takes place,
  // so the count and the old value 5 both stand.
  storeRun({&a, &b}, kImportAddReplace);
  EXPECT_EQ(collection->stationCount, 1);
  EXPECT_FLOAT_EQ(valueOf(stored(1), 2, 0), 5.0f);
}

TEST_F(StoreStationTest, RunWithoutStationsLogsAnErrorLineAndMissingInputIsSkipped) {
  storeRun({}, kImportAddReplace);
  EXPECT_TRUE(run->state.problemsOccurred);
  const std::string missing = dir.path() + "/nothing.csv";
  prompts.answer("OK");
  // With its single input missing, the run reports the file and returns 0, which callers must take
  // as nothing to import.
  EXPECT_EQ(run->beginImport(&missing, &missing, 0, cmd::ImportWhpBottleFile), 0);
  EXPECT_EQ(prompts.prompts().back().caption, "Error opening file ...");
  EXPECT_NE(prompts.prompts().back().text.find(missing + "\n\nNo such file or directory."), std::string::npos)
      << prompts.prompts().back().text;
}

TEST_F(StoreStationTest, LineErrorsNameTheLineAndItsText) {
  struct Case {
    int result;
    const char* message;
    const char* text;
  };
  // The result picks the wording: -2 names a header line, -3 a data line, and -4 gives the text
  // alone, without a line number. A non-empty readerMessage follows after a blank line. The three
  // trailing blanks are part of the expected text.
  const Case cases[] = {
      {-2, "", "Could not interpret header line 7.\n\nSTATION 7?   "},
      {-3, "no number", "Could not interpret data line 7.\n\nSTATION 7?   \n\nno number"},
      {-4, "", "STATION 7?   "},
  };
  for (const Case& c : cases) {
    run->state.lineNumber = 7;
    run->state.lineBuffer = "STATION 7?";
    run->state.readerMessage = c.message;
    prompts.answer("OK");
    run->reportImportLineError(c.result);
    EXPECT_EQ(prompts.prompts().back().caption, "Error reading input file ...");
    EXPECT_EQ(prompts.prompts().back().text, c.text);
  }
}

// A long run repaints the map, moves its bar by the bytes read and lets
// events through by the clock, a few times per 100 ms, not every few
// stations.
TEST_F(StoreStationTest, ALongRunShowsItsProgressByTheClock) {
  constexpr int kStations = 3000;
  host->eventsEvery = kWindowEventInterval;
  // Made anew once the interval is set on the host, and before repaint is assigned, since
  // replacing the run would drop the callback.
  run = std::make_unique<CollectionImport>(*collection);
  int repaints = 0, turns = 0;
  run->repaint = [&] { ++repaints; };
  ASSERT_GT(run->beginImport(&marker_, &marker_, 0, cmd::ImportWhpBottleFile), 0);
  // Station numbers stand in for bytes, so the expected progress is easy to tell: at station 1500
  // it is 1500 * 100 / 3000 = 50.
  run->state.fileSize = kStations;
  host->onEvents = [&](int) {
    ++turns;
    // The bar must already show the current percentage when events are let through, so progress
    // has to be set before them.
    EXPECT_EQ(host->lastProgress, run->state.bytesRead * 100 / kStations);
  };
  // Leaves out the repaints made by beginImport, which have no matching turn in the loop.
  const int repaintsBefore = repaints;
  const auto start = std::chrono::steady_clock::now();
  for (int k = 1; k <= kStations; ++k) {
    fillStationOn(work, "C1", std::to_string(k).c_str(), 10.0f + k % 100, 20.0f, 14, {{0, 10, 20}, {5, 6, 7}});
    run->state.bytesRead = k;
    ASSERT_EQ(run->storeImportedStation(work), 0);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const int loopRepaints = repaints - repaintsBefore;
  // Turns during finishImport must not count, and the callback refers to locals of this test.
  host->onEvents = nullptr;
  prompts.answer("&OK");
  run->finishImport(1);
  EXPECT_EQ(collection->stationCount, kStations);
  // An upper bound taken from the measured time, so a slow machine does not fail: 2.5 intervals
  // allow 2 + 1 = 3 turns. Events tied to a number of stations would exceed it on a fast run.
  EXPECT_LE(turns, static_cast<int>(elapsed / kWindowEventInterval) + 1) << kStations << " stations";
  EXPECT_EQ(loopRepaints, turns) << "the map repainted at each turn";
}

}  // namespace
}  // namespace qel::test
