// The station header (.hob) and data (.dob) files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <csignal>
#include <filesystem>

#include "bromlet/byteorder.h"
#include "bromlet/statistics.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// The literal is split after \xB0 because C is itself a hex digit and would otherwise be read as
// part of the escape.
const std::vector<std::string> kStationFileLabels = {"Depth [m]", "Temperature [\xB0" "C]", "Salinity [psu]",
                                          "Oxygen [ml/l]"};

// Three stations with different layouts: all variables; variable 3 all missing;
// one sample with only variable 1 and 4.
struct Expected {
  const char* cruise;
  const char* label;
  float lon;
  // One column per variable, variable 1 first, so variable v is at index v - 1; all columns of a
  // station have the same length.
  std::vector<std::vector<float>> columns;
  // Indexed like columns. Left empty, the station is written without flags of its own and the
  // read-back test skips the comparison.
  std::vector<std::vector<uint8_t>> flags;
};

std::vector<Expected> sampleStations() {
  return {
      {"MT18", "1", 10.5f,
       {{10, 50, 100}, {12.5f, 8.25f, 4.0f}, {35.1f, 35.0f, 34.9f}, {6.1f, kMiss, 5.2f}},
       {{0, 0, 0}, {0, 1, 4}, {0, 0, 8}, {1, 1, 1}}},
      {"MT18", "2", 11.0f,
       {{5, 25}, {14.0f, 13.0f}, {kMiss, kMiss}, {5.9f, 5.8f}},
       {}},
      {"AB12", "7", 350.0f, {{3000}, {kMiss}, {kMiss}, {4.4f}}, {}},
  };
}

// What the writer keeps of a column: nothing when it is all missing.
std::vector<float> kept(const std::vector<float>& column) {
  // One present value keeps the whole column with its gaps: {6.1, kMiss, 5.2} comes back
  // unchanged, {kMiss, kMiss} comes back empty.
  for (float x : column)
    if (x != kMiss) return column;
  return {};
}

class StationFilesTest : public CollectionTest, public ::testing::WithParamInterface<const char*> {};

// The parameter is the six-character magic at the start of the .hob file, which also tells the
// byte order: QELsol is big-endian, QEL4.0 little-endian.
INSTANTIATE_TEST_SUITE_P(BothByteOrders, StationFilesTest, ::testing::Values("QEL4.0", "QELsol"));

TEST_P(StationFilesTest, WrittenStationsReadBackIdenticalAfterReopening) {
  host->setStationFileMagic(GetParam());
  const auto stations = sampleStations();
  {
    // The scope destroys the writing collection before its files are read raw and opened again, so
    // the checks below see the files and not its memory.
    RCollection c(*host, host->currentStation());
    create(c, "round", kStationFileLabels);
    RStation st;
    for (const Expected& e : stations) {
      fillStation(st, e.cruise, e.label, "B", e.lon, -30.0f, e.columns, e.flags);
      // Station number 0 appends. The last argument 0 stores the samples in the order given; 1
      // would sort them by variable 1.
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    EXPECT_EQ(c.stationCount, 3);
    ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  }
  // The header file is the magic and one record of 80 + 2 x 4 bytes per station.
  const std::string hob = readFile(base("round") + ".hob");
  ASSERT_EQ(hob.size(), 6u + 3u * 88u);
  EXPECT_EQ(hob.substr(0, 6), GetParam());
  const bromlet::ByteOrder order = std::string(GetParam()) == "QELsol" ? bromlet::ByteOrder::Big : bromlet::ByteOrder::Little;
  // The reader starts behind the six bytes of magic, so the offsets below count from the start of
  // station 1's record.
  bromlet::RecordReader raw(hob.data() + 6, 88, order);
  EXPECT_EQ(raw.f32(44), 10.5f);
  // The two formats order the date fields differently: the day is at offset 62 in QELsol and at 60
  // in QEL4.0.
  EXPECT_EQ(raw.i16(std::string(GetParam()) == "QELsol" ? 62 : 60), 14) << "day";
  // The sample counts follow the 80 fixed bytes, two bytes for each variable; the first one is
  // that of variable 1.
  EXPECT_EQ(raw.i16(80), 3) << "samples of station 1";
  // .dob: 3 x 4 values, 2 x 3 values (variable 3 dropped), 1 x 2 values.
  EXPECT_EQ(fs::file_size(base("round") + ".dob"), 5u * (12 + 6 + 2));

  RCollection c(*host, host->currentStation());
  c.paths.setBasePath(base("round"));
  c.writable = 1;
  // The last argument 0 opens existing files; the restart test below passes 1 to start new ones.
  ASSERT_EQ(c.openStationFiles("Opening", 0), 0);
  EXPECT_EQ(c.fileFormat.foreignByteOrder, std::string(GetParam()) != host->stationFileMagic());
  EXPECT_EQ(c.fileFormat.solDateOrder, std::string(GetParam()) == "QELsol");
  RStation st;
  for (int n = 1; n <= 3; ++n) {
    const Expected& e = stations[n - 1];
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    EXPECT_EQ(st.number, n);
    EXPECT_STREQ(st.header.cruise, e.cruise);
    EXPECT_STREQ(st.header.station, e.label);
    EXPECT_EQ(st.header.lon, e.lon);
    EXPECT_EQ(st.header.lat, -30.0f);
    EXPECT_EQ(st.header.day, 14);
    EXPECT_EQ(st.header.minute, 30);
    EXPECT_EQ(st.header.month, 7);
    EXPECT_EQ(st.header.hour, 9);
    EXPECT_EQ(st.header.year, 1998);
    const auto columns = columnsOf(st, 4);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(columns[v], kept(e.columns[v])) << "station " << n << " variable " << v + 1;
    if (!e.flags.empty()) {
      // getFlag() counts variables from 1 and samples from 0, while the expected flags count both
      // from 0.
      for (int v = 1; v <= 4; ++v)
        for (int i = 0; i < st.count[1]; ++i) EXPECT_EQ(st.getFlag(v, i), e.flags[v - 1][i]);
    }
  }
  // st still holds station 3 from the last pass of the loop, with its single sample.
  EXPECT_EQ(st.count[4], 1);
}

TEST_P(StationFilesTest, AStationThatGrowsMovesToTheEnd) {
  host->setStationFileMagic(GetParam());
  RCollection c(*host, host->currentStation());
  create(c, "grow", kStationFileLabels);
  const auto stations = sampleStations();
  RStation st;
  for (const Expected& e : stations) {
    fillStation(st, e.cruise, e.label, "B", e.lon, 1.0f, e.columns, e.flags);
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  // The cruise table is set up by hand to match the stations written: AB12 owns station 3, MT18
  // stations 1 and 2. The move below has to renumber these ranges.
  c.cruises.resize(2);
  std::strcpy(c.cruises[0].label, "AB12");
  std::strcpy(c.cruises[0].type, "B");
  c.cruises[0].firstStation = c.cruises[0].lastStation = 3;
  std::strcpy(c.cruises[1].label, "MT18");
  std::strcpy(c.cruises[1].type, "B");
  c.cruises[1].firstStation = 1;
  c.cruises[1].lastStation = 2;

  const auto dobBefore = fs::file_size(base("grow") + ".dob");
  // Station 2 gains variable 3: six values instead of four.
  fillStation(st, "MT18", "2", "B", 11.0f, 1.0f, {{5, 25}, {14.0f, 13.0f}, {34.0f, 34.5f}, {5.9f, 5.8f}});
  // The stored block holds 2 samples of 3 variables, 30 bytes; with variable 3 it needs 40.
  // Station 3's data lies behind it, so the station cannot grow in place.
  ASSERT_EQ(c.writeStation(2, &st, 0), 0);
  // The station written comes back with its new number: it leaves place 2, station 3 moves down to
  // 2, and the count stays the same.
  EXPECT_EQ(st.number, 3);
  EXPECT_EQ(c.stationCount, 3);
  // The whole new block of 8 values is appended at 5 bytes each. The 30 bytes of the old block
  // stay in the file, so a move never makes it smaller.
  EXPECT_EQ(fs::file_size(base("grow") + ".dob"), dobBefore + 5u * 8);
  // AB12 follows its only station from 3 to 2. The range of MT18 now reaches to 3, so it also
  // spans station 2, which belongs to AB12.
  EXPECT_EQ(c.cruises[0].firstStation, 2);
  EXPECT_EQ(c.cruises[0].lastStation, 2);
  EXPECT_EQ(c.cruises[1].lastStation, 3);

  const char* order[] = {"1", "7", "2"};
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    EXPECT_STREQ(st.header.station, order[n - 1]);
  }
  // st holds station 3, the last one read by the loop, which is the moved station with its new
  // variable.
  EXPECT_EQ(columnsOf(st, 4)[2], (std::vector<float>{34.0f, 34.5f}));
  // A station that shrinks stays where it is; the last one may grow in place.
  fillStation(st, "MT18", "1", "B", 10.5f, 1.0f, {{10}, {12.5f}, {35.1f}, {6.1f}});
  // Four values replace twelve, so the old block has room enough and the number stays 1.
  ASSERT_EQ(c.writeStation(1, &st, 0), 0);
  EXPECT_EQ(st.number, 1);
  fillStation(st, "MT18", "2", "B", 11.0f, 1.0f, {{5, 25, 60}, {14, 13, 12}, {34, 34.5f, 34.6f}, {5.9f, 5.8f, 5.7f}});
  // Twelve values replace eight, but no data lies behind this block, so it can be extended where
  // it is and the station keeps its number.
  ASSERT_EQ(c.writeStation(3, &st, 0), 0);
  EXPECT_EQ(st.number, 3);
  ASSERT_EQ(c.readStation(3, &st, 0), 0);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{5, 25, 60}));
  ASSERT_EQ(c.readStation(2, &st, 0), 0);
  EXPECT_STREQ(st.header.station, "7");
}

TEST_F(CollectionTest, NewCollectionHoldsOnlyTheMagic) {
  RCollection c(*host, host->currentStation());
  create(c, "empty", kStationFileLabels);
  EXPECT_EQ(c.isOpen, 1);
  EXPECT_EQ(c.dataSource, 1);
  // 80 fixed bytes and a two-byte count for each of the four variables.
  EXPECT_EQ(c.fileFormat.hobRecordSize, 88);
  c.close(true);
  EXPECT_EQ(readFile(base("empty") + ".hob"), host->stationFileMagic());
  EXPECT_EQ(fs::file_size(base("empty") + ".dob"), 0u);
}

TEST_F(CollectionTest, WriteStationRules) {
  RCollection c(*host, host->currentStation());
  create(c, "rules", kStationFileLabels, "HYD");
  RStation st;

  // No samples: refused.
  fillStation(st, "X", "1", "B", 1, 1, {{}, {}, {}, {}});
  // The refusal has its own code, 7, and the station written next becomes number 1, so nothing was
  // added to the collection.
  EXPECT_EQ(c.writeStation(0, &st, 0), 7);

  // An all-missing variable loses its block; the type follows the sample count.
  std::vector<float> depths(251), temps(251, 3.5f), missing(251, kMiss);
  for (int i = 0; i < 251; ++i) depths[i] = 2.0f * i;
  fillStation(st, "X", "1", "*", -30.5f, 1, {depths, temps, missing, temps});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  EXPECT_EQ(st.count[3], 0);
  // A dropped variable has count 0 and start -1. It takes no room in the block, so variable 4
  // begins right after the 2 * 251 values of variables 1 and 2.
  EXPECT_EQ(st.start[3], -1);
  EXPECT_EQ(st.start[4], 2 * 251);
  EXPECT_EQ(st.header.valueCount, 3 * 251);
  // 251 samples turn the type "*" into C; the next station, with three samples and an empty type,
  // becomes B.
  EXPECT_STREQ(st.header.type, "C");
  EXPECT_EQ(st.header.lon, -30.5f) << "the caller's header keeps its longitude";
  // The depths are 2 * i for i up to 250, so the last one is 500.
  EXPECT_EQ(st.header.deepestDepth, 500.0f) << "HYD: the deepest depth is the last depth";

  fillStation(st, "X", "2", "", 10, 1, {{10, 20, kMiss}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  EXPECT_STREQ(st.header.type, "B");
  // The last sample decides, not the largest depth present, which would be 20.
  EXPECT_EQ(st.header.deepestDepth, 0.0f) << "a missing last depth gives 0";

  // Samples sorted by variable 1 take their values and flags along.
  fillStation(st, "X", "3", "B", 10, 1, {{30, 10, 20}, {3, 1, 2}, {kMiss, kMiss, kMiss}, {33, 11, 22}},
              {{0, 1, 4}, {8, 4, 1}, {0, 0, 0}, {0, 0, 0}});
  ASSERT_EQ(c.writeStation(0, &st, 1), 0);

  ASSERT_EQ(c.readStation(1, &st, 0), 0);
  // Longitudes are stored from 0 to 360, so -30.5 reads back as -30.5 + 360 = 329.5, although the
  // header passed to writeStation() kept its own value.
  EXPECT_EQ(st.header.lon, 329.5f);
  EXPECT_EQ(st.count[3], 0);
  ASSERT_EQ(c.readStation(3, &st, 0), 0);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(columnsOf(st, 4)[1], (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{11, 22, 33}));
  // Sorting the depths {30, 10, 20} puts the samples in the order 1, 2, 0, so the flags {8, 4, 1}
  // of variable 2 are stored as {4, 1, 8}.
  EXPECT_EQ(st.getFlag(2, 0), 4);
  EXPECT_EQ(st.getFlag(2, 2), 8);
  EXPECT_EQ(st.getFlag(1, 0), 1);
}

// Stored samples follow the index sort by depth (missing depths first, the
// order among equal depths its own) in every layout: where the store finds
// the order in one pass (the samples of missing depth alike) and where it
// sorts (they differ in a value or a flag, or the depths present do not
// ascend strictly).
TEST_F(CollectionTest, StoredSamplesFollowTheSortByDepth) {
  RCollection c(*host, host->currentStation());
  create(c, "sorted", kStationFileLabels, "HYD");
  RStation st;
  struct Case {
    const char* name;
    std::vector<float> depths, temps;
    std::vector<uint8_t> depthFlags;
  };
  const Case cases[] = {
      {"missing depths alike", {kMiss, 10, kMiss, 20, 30, kMiss}, {kMiss, 1, kMiss, 2, 3, kMiss}, {}},
      {"missing depths with other values", {10, kMiss, 20, kMiss, kMiss}, {1, 5, 2, 6, 7}, {}},
      {"missing depths with other flags", {kMiss, kMiss, 10}, {kMiss, kMiss, 1}, {4, 8, 0}},
      {"present depths out of order", {20, kMiss, 10, kMiss}, {2, kMiss, 1, kMiss}, {}},
      {"equal present depths", {10, 10, kMiss, 5}, {1, 2, kMiss, 3}, {}},
  };
  int stored = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int samples = static_cast<int>(k.depths.size());
    std::vector<uint8_t> depthFlags = k.depthFlags;
    // A case without depth flags gets zeros, so that the loop below can take one flag for each
    // sample.
    depthFlags.resize(k.depths.size(), 0);
    std::vector<int> order(k.depths.size());
    // The expected order comes from the index sort itself. Its order among equal depths is not
    // theirs in the input, so it cannot be written down by hand for those cases.
    bromlet::indexx(samples, k.depths.data(), order.data());
    std::vector<float> depths, temps;
    std::vector<uint8_t> flags;
    for (const int i : order) {
      depths.push_back(k.depths[i]);
      temps.push_back(k.temps[i]);
      flags.push_back(depthFlags[i]);
    }
    const std::vector<uint8_t> none(k.depths.size(), 0);
    // The new station's number equals the count of cases so far, which is why stored serves below
    // as the number to read. Variables 2 to 4 share the temperatures, so samples of missing depth
    // are alike or differ in all three at once.
    fillStation(st, "S", std::to_string(++stored).c_str(), "B", 10, 1, {k.depths, k.temps, k.temps, k.temps},
                {depthFlags, none, none, none});
    ASSERT_EQ(c.writeStation(0, &st, 1), 0);
    ASSERT_EQ(c.readStation(stored, &st, 0), 0);
    EXPECT_EQ(columnsOf(st, 4)[0], depths);
    EXPECT_EQ(columnsOf(st, 4)[1], temps);
    for (int i = 0; i < samples; ++i) EXPECT_EQ(st.getFlag(1, i), flags[i]) << "sample " << i;
  }
}

TEST_F(CollectionTest, ReadModeOneFiltersByQualityAndValidatesSamples) {
  RCollection c(*host, host->currentStation());
  create(c, "filter", kStationFileLabels);
  RStation st;
  fillStation(st, "X", "1", "B", 1, 1, {{10, 20, 30}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
              {{8, 8, 8}, {0, 1, 4}, {8, 0, 0}, {0, 0, 0}});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  // With a limit of 1, values flagged 0 or 1 pass and those flagged 4 or 8 read as missing.
  // Variable 1 is exempt: its flags are all 8 and its values stay.
  c.selection.criteria.qualityLimit = 1;
  // 0 switches the range check off, so this first read shows the quality filter alone.
  c.selection.criteria.validateVar = 0;
  ASSERT_EQ(c.readStation(1, &st, 1), 0);
  EXPECT_EQ(columnsOf(st, 4)[0], (std::vector<float>{10, 20, 30})) << "variable 1 is never filtered";
  EXPECT_EQ(columnsOf(st, 4)[1], (std::vector<float>{1, 2, kMiss}));
  EXPECT_EQ(columnsOf(st, 4)[2], (std::vector<float>{kMiss, 5, 6}));
  // The limit now lets the worst flag used here pass, leaving only the range check at work.
  c.selection.criteria.qualityLimit = 8;
  c.selection.criteria.validateVar = 1;
  c.selection.criteria.validateMin = 25;
  c.selection.criteria.validateMax = 15;  // reversed range
  ASSERT_EQ(c.readStation(1, &st, 1), 0);
  // The bounds 25 and 15 are taken as 15 to 25. Only the sample at depth 20 lies inside, so the
  // other two lose their values in variable 4 as well.
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{kMiss, 8, kMiss}));
  // Mode 1 changed only the station in memory, so reading again in mode 0 gives back the stored
  // values.
  ASSERT_EQ(c.readStation(1, &st, 0), 0);
  EXPECT_EQ(columnsOf(st, 4)[3], (std::vector<float>{7, 8, 9})) << "mode 0 reads as stored";
}

TEST_F(CollectionTest, StationNumbersOutsideTheCollectionAreRefused) {
  RCollection c(*host, host->currentStation());
  create(c, "bounds", kStationFileLabels);
  RStation st;
  StationHeader h;
  // Numbers run from 1 to stationCount. The collection is still empty, so even station 1 is
  // refused, and so is writing its header, which cannot append.
  EXPECT_EQ(c.readStation(1, &st, 0), 1);
  EXPECT_EQ(c.readStationHeader(0, &h, nullptr), 1);
  EXPECT_EQ(c.writeStationHeader(1, &h, nullptr), 1);
  fillStation(st, "X", "1", "B", 1, 1, {{1}, {2}, {3}, {4}});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  EXPECT_EQ(c.readStation(2, &st, 0), 1);
  EXPECT_EQ(c.readStationHeader(1, &h, nullptr), 0);
  c.close(true);
  // After close() even an append is refused, with the same code 1.
  EXPECT_EQ(c.writeStation(0, &st, 0), 1);
}

// Patches a 32-bit field of station 1's header record in the file.
void patchRecord(const std::string& hob, int offset, int32_t value) {
  std::string bytes = readFile(hob);
  // 6 skips the magic. The value is copied in the byte order of this machine, so the file must be
  // stored in that order too.
  std::memcpy(bytes.data() + 6 + offset, &value, 4);
  writeFile(hob, bytes);
}

TEST_F(CollectionTest, DamagedStationRecordsAreRefusedWithAMessage) {
  {
    RCollection c(*host, host->currentStation());
    create(c, "damaged", kStationFileLabels);
    RStation st;
    fillStation(st, "X", "1", "B", 1, 1, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    // Writing the same station again with number 0 appends a second one of equal content, to be
    // damaged in another way.
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  }
  const std::string hob = base("damaged") + ".hob";
  // Offset 76 holds the number of values of the whole station.
  patchRecord(hob, 76, 200000);  // value count beyond the station capacity
  {
    std::string bytes = readFile(hob);
    const int16_t many = 40;  // variable 3 of station 2 claims more values than samples
    // Skips the magic (6), station 1's record (88), the fixed part of station 2's (80) and the
    // counts of variables 1 and 2 (4), so it lands at byte 178. The 40 is above the station's 2
    // samples.
    std::memcpy(bytes.data() + 6 + 88 + 80 + 4, &many, 2);
    writeFile(hob, bytes);
  }
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "damaged"), 0);
  RStation st;
  StationHeader h;
  int16_t counts[51] = {};
  EXPECT_EQ(c.readStationHeader(1, &h, counts), 1);
  EXPECT_EQ(c.readStationHeader(2, &h, counts), 1);
  // Damage in the header gives 1 from readStationHeader() but 3 from readStation(), which also
  // tells the user. Damage in the data block gives 5, as the next test shows.
  EXPECT_EQ(c.readStation(1, &st, 0), 3);
  EXPECT_EQ(st.count[1], 0) << "nothing of the damaged station is kept";
  // The checks below call back(), which must not run on an empty list, so this one ends the test
  // instead of going on.
  ASSERT_FALSE(prompts.prompts().empty());
  // Both damaged stations are counted in the one message the first read gives.
  EXPECT_NE(prompts.prompts().back().text.find("2 stations of"), std::string::npos) << prompts.prompts().back().text;
  EXPECT_NE(prompts.prompts().back().text.find(": 1 and 2."), std::string::npos) << prompts.prompts().back().text;
  EXPECT_NE(prompts.prompts().back().text.find("200000"), std::string::npos);
  EXPECT_EQ(c.readStation(2, &st, 0), 3);
}

// A data block that cannot hold the station's values (random bytes, a
// value that is no number, a block beyond the end of the file) is reported
// with the station's number instead of shown.
TEST_F(CollectionTest, DamagedDataBlocksAreReportedInsteadOfShown) {
  struct Case {
    const char* damage;
    std::function<void(std::string& dob, std::string& hob)> apply;
    const char* reason;
  };
  // Each station has 2 samples of 4 variables: 8 floats, then 8 flags, 40 bytes. Station 2 starts
  // at byte 40, so its flags start at 72 and the flag of value 2 is at 73. Its value 4 is at 40 +
  // 12 = 52, and four bytes of 0xFF make it a NaN.
  const Case cases[] = {
      {"flags", [](std::string& dob, std::string&) { dob[5 * 8 + 4 * 8 + 1] = '\xFE'; },
       "its value 2 has the quality flag 254"},
      {"nan", [](std::string& dob, std::string&) { std::memset(dob.data() + 5 * 8 + 4 * 3, 0xFF, 4); },
       "its value 4 is not a number"},
      {"beyond", [](std::string&, std::string& hob) {
         // Offset 72 of a record says where the station's data starts. The three stations fill
         // only 120 bytes of the data file, so 1048576 is far past its end.
         const int32_t far = 1 << 20;
         std::memcpy(hob.data() + 6 + (80 + 8) + 72, &far, 4);
       },
       "its values lie beyond the end of the data file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.damage);
    {
      RCollection c(*host, host->currentStation());
      create(c, k.damage, kStationFileLabels);
      RStation st;
      fillStation(st, "X", "1", "B", 1, 1, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
      // Three equal stations, so that the damaged one in the middle has a sound neighbour on each
      // side. Both must stay readable below.
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
      ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    }
    std::string dob = readFile(base(k.damage) + ".dob"), hob = readFile(base(k.damage) + ".hob");
    k.apply(dob, hob);
    writeFile(base(k.damage) + ".dob", dob);
    writeFile(base(k.damage) + ".hob", hob);
    RCollection c(*host, host->currentStation());
    ASSERT_EQ(reopen(c, k.damage), 0);
    RStation st;
    EXPECT_EQ(c.readStation(1, &st, 0), 0);
    EXPECT_EQ(c.readStation(2, &st, 0), 5);
    EXPECT_EQ(st.count[1], 0) << "nothing of the damaged station is shown";
    EXPECT_EQ(prompts.lastText(), "Station 2 of " + base(k.damage) + " cannot be read: " + k.reason +
                                      ".\n\nThe collection is damaged.");
    EXPECT_EQ(c.readStation(3, &st, 0), 0);
  }
}

// Flags above the worst defined one never reach the data file, so that
// the reader can tell damage by them.
TEST_F(CollectionTest, FlagsAboveBadAreStoredAsBad) {
  RCollection c(*host, host->currentStation());
  create(c, "flags", kStationFileLabels);
  RStation st;
  // 9 and 200 lie above kFlagBad and are lowered to it on writing. Stored as they are, they would
  // make the reader report the station as damaged.
  fillStation(st, "X", "1", "B", 1, 1, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}, {{0, 0}, {9, 2}, {1, 4}, {8, 200}});
  ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  ASSERT_EQ(c.readStation(1, &st, 0), 0);
  EXPECT_EQ(st.getFlag(2, 0), kFlagBad);
  EXPECT_EQ(st.getFlag(2, 1), 2) << "a flag of the defined range stays";
  EXPECT_EQ(st.getFlag(4, 1), kFlagBad);
}

TEST_F(CollectionTest, OpeningRefusesWrongMagicAndShortHeaderFiles) {
  {
    RCollection c(*host, host->currentStation());
    create(c, "magic", kStationFileLabels);
    RStation st;
    fillStation(st, "X", "1", "B", 1, 1, {{1}, {2}, {3}, {4}});
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
    ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  }
  const std::string hob = base("magic") + ".hob";
  const std::string good = readFile(hob);
  // The replacement has the same length as the true magic, so the records keep their places and
  // only the format check can fail.
  writeFile(hob, "QEL3.0" + good.substr(6));
  RCollection c(*host, host->currentStation());
  EXPECT_EQ(reopen(c, "magic"), 4);
  EXPECT_EQ(c.isOpen, 0);
  EXPECT_EQ(prompts.prompts().back().text, "Incompatible collection format!");
  EXPECT_EQ(prompts.prompts().back().caption, "Opening");
  // 50 bytes keep the magic but only 44 of the 88 bytes of the single record, so the format is
  // accepted and the length is not.
  writeFile(hob, good.substr(0, 50));
  EXPECT_EQ(reopen(c, "magic"), 3);
  EXPECT_NE(prompts.prompts().back().text.find("fewer than the 1 stations"), std::string::npos);
  writeFile(hob, good);
  // With the old bytes back the same object opens, so neither refusal left anything behind in it
  // or in the other files.
  EXPECT_EQ(reopen(c, "magic"), 0);
}

TEST_F(CollectionTest, ReadOnlyCollectionOpensWithoutWriting) {
  {
    RCollection c(*host, host->currentStation());
    create(c, "readonly", kStationFileLabels);
  }
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "readonly", false), 0);
  RStation st;
  fillStation(st, "X", "1", "B", 1, 1, {{1}, {2}, {3}, {4}});
  // The samples are in order, so the refusal comes from opening with false, which makes the
  // collection read-only. Only the fact of a refusal is checked, not its code.
  EXPECT_NE(c.writeStation(0, &st, 0), 0);
  EXPECT_EQ(c.stationCount, 0);
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

TEST_F(CollectionTest, CollectionWrittenByAnEndedProcessOpensAgain) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The writer ends without closing anything.
    RCollection c(*host, host->currentStation());
    // The child builds the collection step by step and adds up return codes, because a failed
    // expectation in the child would not reach the parent's test result.
    c.paths.setBasePath(base("restart"));
    c.type = "HYD";
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 2;
    setVariableLabel(writableVariables(c).vars[1], "Depth [m]", 6, 0);
    setVariableLabel(writableVariables(c).vars[2], "Temperature", 7, 2);
    c.writable = 1;
    int failures = c.writeVarFile(c.paths.basePath) + c.openStationFiles("", 1);
    RStation st;
    for (int n = 1; n <= 3; ++n) {
      fillStation(st, "RESTART", std::to_string(n).c_str(), "B", 1.0f * n, 2, {{10, 20}, {1.0f * n, 2.0f * n}});
      failures += c.writeStation(0, &st, 0);
    }
    failures += c.writeVarFile(c.paths.basePath);
    // _exit() runs no destructors and flushes no streams, so the parent finds only what the calls
    // above had already handed to the system.
    _exit(failures == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Checked before opening, so that a failed write in the child is not mistaken for a collection
  // that cannot be reopened.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  RCollection c(*host, host->currentStation());
  ASSERT_EQ(reopen(c, "restart"), 0);
  ASSERT_EQ(c.stationCount, 3);
  RStation st;
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    EXPECT_EQ(st.header.lon, 1.0f * n);
    EXPECT_EQ(columnsOf(st, 2)[1], (std::vector<float>{1.0f * n, 2.0f * n}));
  }
}

TEST_F(CollectionTest, AFailedMoveToTheEndLeavesTheCollectionAsItWas) {
  RCollection c(*host, host->currentStation());
  create(c, "full", {"Depth [m]", "Temperature", "Salinity"});
  RStation st;
  for (int n = 1; n <= 3; ++n) {
    // Variable 3 is all missing and is dropped, which leaves 4 values, or 20 bytes, for each
    // station. Station 1 can then be made to outgrow its place.
    fillStation(st, "FULL", std::to_string(n).c_str(), "B", 1, 2, {{10, 20}, {1, 2}, {kMiss, kMiss}});
    ASSERT_EQ(c.writeStation(0, &st, 0), 0);
  }
  c.cruises.resize(1);
  std::strcpy(c.cruises[0].label, "FULL");
  std::strcpy(c.cruises[0].type, "B");
  c.cruises[0].firstStation = 1;
  c.cruises[0].lastStation = 3;
  const std::string hobBefore = readFile(base("full") + ".hob");
  const auto dobSize = fs::file_size(base("full") + ".dob");

  // The data file may not grow: the disk is full.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
  // error that writeStation() can handle.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit full = saved;
  // The data file is 60 bytes long and may grow to 64, too little for the 30 bytes of the larger
  // station. Only the soft limit is lowered, so it can be raised again without privilege.
  full.rlim_cur = dobSize + 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  fillStation(st, "FULL", "1", "B", 1, 2, {{10, 20}, {1, 2}, {34, 35}});
  // The new variable 3 makes 6 values of 4. Station 2's data lies right behind, so station 1 has
  // to move to the end, where the limit stops it.
  const int result = c.writeStation(1, &st, 0);
  // The limit holds for every file the process writes, test output included, so it is lifted
  // before the first expectation.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ(result, 6);
  EXPECT_EQ(c.stationCount, 3);
  EXPECT_EQ(c.cruises[0].firstStation, 1);
  EXPECT_EQ(c.cruises[0].lastStation, 3);
  // The header file must match byte for byte: the station's old record still stands and still
  // points to its old data.
  EXPECT_EQ(readFile(base("full") + ".hob"), hobBefore);
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(c.readStation(n, &st, 0), 0);
    EXPECT_STREQ(st.header.station, std::to_string(n).c_str());
    // Station 1 reads back without variable 3, so it is the old version and not the one that
    // failed to be written.
    EXPECT_EQ(st.count[3], 0);
  }
}

}  // namespace
}  // namespace qel::test
