// WOCE sea-level records (fast-delivery netCDF files and delayed-mode zip
// archives, made from CDL) imported into a collection with the sea-level
// variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// A gauge record of n records; date(i), time(i) and level(i) give the CDL
// data, quality(i) the quality character (none when null).
struct GaugeRecord {
  // CDL lines for the global attributes, pasted in just ahead of "data:". Each must end in " ;\n"
  // by itself; an empty string gives a file without attributes.
  std::string globals;
  size_t n;
  std::function<std::string(size_t)> date, time, level;
  // Name of the level variable in the file: the fast-delivery tests use "sea_level", the
  // delayed-mode ones "sea_level_1".
  const char* levelName;
  std::function<char(size_t)> quality;
};

// Writes the CDL source that netCdfFromCdl turns into a netCDF file. Date, time and level are
// lists over the one time dimension, built by calling the record's functions for 0 to n - 1; the
// position is a pair of scalars, the same for every gauge.
std::string gaugeCdl(const GaugeRecord& g) {
  std::string cdl = "netcdf sl {\ndimensions:\n  time = " + std::to_string(g.n) +
                    " ;\nvariables:\n  int woce_date(time) ;\n  float woce_time(time) ;\n  float " + g.levelName +
                    "(time) ;\n  float latitude ;\n  float longitude ;\n";
  // The declaration here and the data further down hang on the same test, since CDL data may only
  // be given for a declared variable.
  if (g.quality) cdl += "  char sea_level_quality_flag_1(time) ;\n";
  cdl += g.globals + "data:\n  woce_date = " + cdlList(g.n, g.date) + " ;\n  woce_time = " + cdlList(g.n, g.time) +
         " ;\n  " + g.levelName + " = " + cdlList(g.n, g.level) + " ;\n  latitude = 21.3 ;\n  longitude = -157.87 ;\n";
  if (g.quality) {
    std::string text;
    // One character per record, joined to a single CDL string, which is how a char variable over
    // time is filled: flags K, A, L, A become "KALA".
    for (size_t i = 0; i < g.n; ++i) text += g.quality(i);
    cdl += "  sea_level_quality_flag_1 = \"" + text + "\" ;\n";
  }
  return cdl + "}\n";
}

// Whole days since 1 January 1900, which is itself day 0, so (1, 2, 1900) gives 1. The arguments
// are month first, as GregorianDay takes them.
float daysFrom1900(int month, int day, int year) {
  return static_cast<float>(bromlet::GregorianDay(month, day, year) - bromlet::GregorianDay(1, 1, 1900));
}

class WoceSeaLevelImportTest : public ImportTest {
 protected:
  // Variable lists count from 1, so entries 1 and 2 are the first two sea-level variables. They
  // become variable 1 (time) and 2 (level) of the collection, the numbers that valueOf, flagOf and
  // count use below.
  void SetUp() override {
    VariableDef vars[kVariableSlots] = {};
    int count = 0;
    setSeaLevelVariables(vars, &count);
    create({vars[1].label, vars[2].label});
    fs::create_directories(dir.path() + "/in");
  }
  std::string in() const { return dir.path() + "/in"; }
};

// 45000 records give stations of 19000, 19000 and 7000 samples, beginning at records 0, 19000 and
// 38000. Record 5 alone holds 1.0e35, which must be stored as a missing value. The cruise is the
// text after "Station  : " in the comment attribute, without the blanks and words that follow it.
TEST_F(WoceSeaLevelImportTest, FastRecordIsCutIntoStationsOf19000Records) {
  const GaugeRecord g{"  :title = \"sea level\" ;\n  :comment = \"Station  : Honolulu            more\" ;\n", 45000,
                      seriesDate, seriesTime,
                      [](size_t i) { return i == 5 ? std::string("1.0e35") : std::string("1.25"); }, "sea_level",
                      nullptr};
  const std::string nc = netCdfFromCdl(in(), "h001", gaugeCdl(g));
  EXPECT_FALSE(run->importWoceSeaLevelFast(nc, 0, work, kImportWoceSeaLevelFastFile));
  ASSERT_EQ(collection->stationCount, 3);
  const int samples[] = {19000, 19000, 7000};
  const size_t firstRecord[] = {0, 19000, 38000};
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    RStation st = stored(n);
    EXPECT_STREQ(st.header.cruise, "Honolulu");
    EXPECT_STREQ(st.header.station, std::to_string(n).c_str());
    EXPECT_STREQ(st.header.type, "C");
    // The header longitude runs from 0 to 360 degrees east: -157.87 + 360 = 202.13.
    EXPECT_NEAR(st.header.lon, 202.13f, 1e-3);
    EXPECT_FLOAT_EQ(st.header.lat, 21.3f);
    EXPECT_EQ(st.count[1], samples[n - 1]);
    const int date = st.header.year * 10000 + st.header.month * 100 + st.header.day;
    // Year, month and day are put together as yyyymmdd, the form of the file's woce_date, and
    // compared with the date of the station's first record.
    EXPECT_EQ(std::to_string(date), seriesDate(firstRecord[n - 1]));
    EXPECT_EQ(st.header.hour, 0);  // fast delivery keeps no time of day
    EXPECT_EQ(st.header.minute, 0);
  }
  RStation first = stored(1);
  EXPECT_FLOAT_EQ(valueOf(first, 1, 0), daysFrom1900(7, 1, 1998));
  EXPECT_FLOAT_EQ(valueOf(first, 2, 0), 1.25f);
  EXPECT_FLOAT_EQ(valueOf(first, 2, 5), kMiss);
  // A count covers the values present, so the missing level lowers the count of variable 2 to
  // 18999 while variable 1 keeps all 19000.
  EXPECT_EQ(first.count[2], 18999);
  EXPECT_EQ(flagOf(first, 2, 0), kFlagUnknown);
  RStation second = stored(2);
  // Days in 1998 are above 32768, where neighbouring floats lie 1/256 of a day apart. Rounding
  // alone can therefore cost 0.00195, and the tolerance sits just above that.
  EXPECT_NEAR(valueOf(second, 1, 0), seriesDays1900(19000), 2e-3);
  EXPECT_NEAR(valueOf(second, 1, 18999), seriesDays1900(37999), 2e-3);
}

// 19001 records are one more than a station takes, so the last record must open a second station
// with a single sample.
TEST_F(WoceSeaLevelImportTest, FastRecordWithoutStationTextIsAnUnknownCruise) {
  const GaugeRecord g{"", 19001, seriesDate, seriesTime,
                      [](size_t) { return "1"; }, "sea_level", nullptr};
  run->importWoceSeaLevelFast(netCdfFromCdl(in(), "h002", gaugeCdl(g)), 0, work, kImportWoceSeaLevelFastFile);
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_STREQ(stored(1).header.cruise, "unknown_cruise");
  EXPECT_EQ(stored(1).count[1], 19000);
  EXPECT_EQ(stored(2).count[1], 1);
}

// The zip lists b_gauge first, yet A_gauge must be read first: its 19001 records become stations 1
// and 2, and the two records of b_gauge station 3.
TEST_F(WoceSeaLevelImportTest, DelayedArchiveReadsItsGaugesInNameOrder) {
  // Levels and flags of the first four records, paired by index, so that a missing level (-99) and
  // a present one each meet a doubtful flag (K, L) and the flag A. The lambdas below hold these
  // arrays by reference, so both must live until gaugeCdl has run.
  const char* levels[] = {"-99", "-99", "0.5", "0.75"};
  const char flags[] = {'K', 'A', 'L', 'A'};
  const GaugeRecord withGloss{"  :station = \"Station : Nowhere\" ;\n  :gloss = \"GLOSS number: 123\" ;\n", 19001,
                              seriesDate, seriesTime,
                              [&](size_t i) { return std::string(i < 4 ? levels[i] : "1"); }, "sea_level_1",
                              [&](size_t i) { return i < 4 ? flags[i] : 'A'; }};
  const GaugeRecord plain{"", 2, [](size_t) { return "19990101"; }, [](size_t) { return "0"; },
                          [](size_t) { return "2"; }, "sea_level_1", nullptr};
  const std::string a = netCdfFromCdl(in(), "b_gauge", gaugeCdl(plain));
  const std::string b = netCdfFromCdl(in(), "A_gauge", gaugeCdl(withGloss));
  const std::string zip = zipFiles(dir.path(), "gauges.zip", {a, b});
  EXPECT_FALSE(run->importWoceSeaLevelDelayed(zip, 0, work, kImportWoceSeaLevelDelayedFile));
  ASSERT_EQ(collection->stationCount, 3);

  RStation s1 = stored(1);
  EXPECT_STREQ(s1.header.cruise, "Nowhere");
  // With a GLOSS number the station name is that number, "_" and the count of the station within
  // its gauge.
  EXPECT_STREQ(s1.header.station, "123_1");
  EXPECT_EQ(s1.header.hour, 0);
  EXPECT_EQ(s1.header.minute, 0);
  EXPECT_FLOAT_EQ(valueOf(s1, 2, 0), kMiss);
  // The flag comes from the quality character even where the level is missing: K gives
  // questionable, while A in the next record gives unknown.
  EXPECT_EQ(flagOf(s1, 2, 0), kFlagQuestionable);
  EXPECT_FLOAT_EQ(valueOf(s1, 2, 1), kMiss);
  EXPECT_EQ(flagOf(s1, 2, 1), kFlagUnknown);
  EXPECT_FLOAT_EQ(valueOf(s1, 2, 2), 0.5f);
  EXPECT_EQ(flagOf(s1, 2, 2), kFlagQuestionable);
  EXPECT_EQ(flagOf(s1, 2, 3), kFlagUnknown);

  RStation s2 = stored(2);
  EXPECT_STREQ(s2.header.station, "123_2");
  // The date and time of record 19000.
  const int date = s2.header.year * 10000 + s2.header.month * 100 + s2.header.day;
  EXPECT_EQ(std::to_string(date), seriesDate(19000));
  // Delayed mode keeps the time of day, unlike fast delivery. Hours and minutes are put together
  // as hhmmss with seconds 0 and no leading zeros.
  EXPECT_EQ(std::to_string(s2.header.hour * 10000 + s2.header.minute * 100), seriesTime(19000));

  RStation s3 = stored(3);
  EXPECT_STREQ(s3.header.cruise, "unknown_cruise");
  // Without a GLOSS number the name is the bare count, and it starts again at 1 for each gauge
  // although this is the third station stored.
  EXPECT_STREQ(s3.header.station, "1");
  EXPECT_EQ(s3.header.year, 1999);
  // The unpacked files are removed at the end of the run.
  EXPECT_EQ(stagingLeft(dir.path() + "/tmp/"), std::vector<std::string>{});
}

TEST_F(WoceSeaLevelImportTest, BrokenFilesAreReportedAndTheListGoesOn) {
  const GaugeRecord good{"", 3, seriesDate, seriesTime,
                         [](size_t) { return "1"; }, "sea_level", nullptr};
  const std::string ok = netCdfFromCdl(in(), "ok", gaugeCdl(good));
  // The first 64 bytes of a good file make one that has a netCDF beginning but is cut short.
  writeFile(in() + "/cut.nc", readFile(ok).substr(0, 64));
  std::string noTime = gaugeCdl(good);
  // Declaration and data are both taken out, so the CDL stays valid and only the reader finds the
  // variable lacking. The texts must match what gaugeCdl writes for three records.
  eraseText(noTime, "  float woce_time(time) ;\n");
  eraseText(noTime, "  woce_time = 0, 1000, 2000 ;\n");
  const std::string untimed = netCdfFromCdl(in(), "untimed", noTime);
  const std::string list = file("sl.lst", in() + "/cut.nc\n" + untimed + "\n" + ok + "\n");
  run->importWoceSeaLevelFast(list, 0, work, kImportWoceSeaLevelFastList);
  // Two of the three listed files fail with a message each, and the good one, last in the list, is
  // still imported.
  EXPECT_EQ(collection->stationCount, 1);
  EXPECT_EQ(prompts.captionCount("Error handling netCDF file ..."), 2);
}

}  // namespace
}  // namespace qel::test
