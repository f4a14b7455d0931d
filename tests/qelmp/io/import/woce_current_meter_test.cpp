// WOCE current-meter archives (zipped netCDF records made from CDL) imported
// into a collection with the current-meter variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/dates.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/woce_netcdf_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// One float variable over the time dimension; data is the CDL list of its values, and the name
// appears in both the declaration and the data section.
struct FloatVariable {
  std::string name;
  std::string data;
};

// A record of n time steps with the given global attributes (CDL lines) and
// variables besides woce_date and woce_time.
std::string currentMeterCdl(const std::string& globals, size_t n, const std::string& dates, const std::string& times,
                            const std::vector<FloatVariable>& variables) {
  // The variable time is declared but gets no data, so it holds netCDF fill values; the sample
  // times the tests expect follow from woce_date and woce_time.
  std::string cdl = "netcdf cm {\ndimensions:\n  time = " + std::to_string(n) +
                    " ;\nvariables:\n  double time(time) ;\n  int woce_date(time) ;\n  float woce_time(time) ;\n";
  for (const FloatVariable& v : variables) cdl += "  float " + v.name + "(time) ;\n";
  // Global attributes belong in the variables section of CDL, so they go in just before "data:".
  cdl += globals + "data:\n  woce_date = " + dates + " ;\n  woce_time = " + times + " ;\n";
  for (const FloatVariable& v : variables) cdl += "  " + v.name + " = " + v.data + " ;\n";
  return cdl + "}\n";
}

// All attributes but missing_value are text, even the numbers. The blanks around M7 show that the
// station name is trimmed while the info file keeps the text as it stands, and the fraction of
// 1500.7 shows that the depth in the cruise label is cut, not rounded.
constexpr char kGlobals[] =
    "  :experiment_name = \"ACM1\" ;\n"
    "  :mooring_name = \"  M7  \" ;\n"
    "  :latitude = \"-45.5\" ;\n"
    "  :longitude = \"-30.5\" ;\n"
    "  :instrument_depth = \"1500.7\" ;\n"
    "  :seafloor_depth = \"4000\" ;\n"
    "  :comment = \"a remark of more than twenty characters\" ;\n"
    "  :missing_value = -9999. ;\n";

class WoceCurrentMeterImportTest : public ImportTest {
 protected:
  // Slots 1 to count, both included, hold the variables, so the numbers used in the tests are
  // positions in this default list: 1 time, 2 speed, 3 direction, 4 u, 5 v, 6 pressure, 7
  // temperature, 8 salinity. The folder in/ must exist before archive() writes its CDL and netCDF
  // files there.
  void SetUp() override {
    VariableDef vars[kVariableSlots] = {};
    int count = 0;
    setCurrentMeterVariables(vars, &count);
    std::vector<std::string> labels;
    for (int v = 1; v <= count; ++v) labels.push_back(vars[v].label);
    create(labels);
    fs::create_directories(dir.path() + "/in");
  }

  // dir/<name>.zip holding <name>.nc made from cdl.
  std::string archive(const std::string& name, const std::string& cdl) {
    const std::string nc = netCdfFromCdl(dir.path() + "/in", name, cdl);
    return zipFiles(dir.path(), name + ".zip", {nc});
  }

  // Four records over two days with one missing value in speed (record 1) and one in v (record 2).
  // The time 0 is midnight, and 124559 has seconds to be dropped. Pressure and salinity are left
  // out so that their absence can be tested. Whether -9999 counts as missing depends on the
  // globals passed in.
  std::string fourRecords(const std::string& globals) {
    return currentMeterCdl(globals, 4, "19970415, 19970415, 19970416, 19970416", "123000, 124559, 0, 233000",
                           {{"speed", "0.25, -9999, 0.1, 0.2"},
                            {"direction", "90, 180, 270, 359.5"},
                            {"u", "0.25, -0.5, 0, 1"},
                            {"v", "0, 0.5, -9999, 0.01"},
                            {"temperature", "2.5, 2.6, 2.7, 2.8"}});
  }

  std::string infoText() { return readFile(collection->paths.basePath + ".info"); }
};

TEST_F(WoceCurrentMeterImportTest, OneArchiveBecomesOneTimeSeriesStation) {
  const std::string zip = archive("ACM1_M7", fourRecords(kGlobals));
  EXPECT_FALSE(run->importWoceCurrentMeter(zip, 0, work, cmd::ImportWoceCurrentMeterFile));
  ASSERT_EQ(collection->stationCount, 1);
  RStation st = stored(1);
  // Experiment name, underscore and the whole metres of the instrument depth: 1500.7 gives 1500m.
  EXPECT_STREQ(st.header.cruise, "ACM1_1500m");
  EXPECT_STREQ(st.header.station, "M7");
  EXPECT_STREQ(st.header.type, "C");
  // -30.5 + 360 = 329.5 degrees east.
  EXPECT_FLOAT_EQ(st.header.lon, 329.5f);
  EXPECT_FLOAT_EQ(st.header.lat, -45.5f);
  EXPECT_FLOAT_EQ(st.header.bottomDepth, 4000.0f);
  // The header carries the date and time of the first record, 19970415 and 123000.
  EXPECT_EQ(st.header.year, 1997);
  EXPECT_EQ(st.header.month, 4);
  EXPECT_EQ(st.header.day, 15);
  EXPECT_EQ(st.header.hour, 12);
  EXPECT_EQ(st.header.minute, 30);
  ASSERT_EQ(st.count[1], 4);

  // Days since 1900-01-01 00:00 (as floats, good to 2e-3 days); seconds of
  // woce_time are dropped.
  const double day = bromlet::GregorianDay(4, 15, 1997) - bromlet::GregorianDay(1, 1, 1900);
  // The day number is about 35533, where neighbouring floats are 1/256 day apart. Rounding can
  // thus shift a time by up to 0.00195 days, just inside the tolerance of 2e-3.
  EXPECT_NEAR(valueOf(st, 1, 0), day + 12.5 / 24.0, 2e-3);
  EXPECT_NEAR(valueOf(st, 1, 1), day + (12 + 45 / 60.0) / 24.0, 2e-3);
  EXPECT_NEAR(valueOf(st, 1, 2), day + 1.0, 2e-3);
  EXPECT_NEAR(valueOf(st, 1, 3), day + 1.0 + 23.5 / 24.0, 2e-3);

  // Speed and the components in cm/s; the file's missing value stays missing.
  EXPECT_FLOAT_EQ(valueOf(st, 2, 0), 25.0f);
  // The missing value is recognised in the file's own units, before the factor 100 is applied;
  // otherwise -999900 would be stored here. Compare the test with no missing_value below.
  EXPECT_FLOAT_EQ(valueOf(st, 2, 1), kMiss);
  EXPECT_EQ(st.count[2], 3);
  // Direction is in degrees and is not scaled, unlike speed and the components: u = -0.5 becomes
  // -50 and v = 0.01 becomes 1.
  EXPECT_FLOAT_EQ(valueOf(st, 3, 3), 359.5f);
  EXPECT_FLOAT_EQ(valueOf(st, 4, 1), -50.0f);
  EXPECT_FLOAT_EQ(valueOf(st, 5, 2), kMiss);
  EXPECT_FLOAT_EQ(valueOf(st, 5, 3), 1.0f);
  EXPECT_FLOAT_EQ(valueOf(st, 7, 2), 2.7f);
  // The file has no quality codes, so the values get the unknown flag.
  EXPECT_EQ(flagOf(st, 7, 2), kFlagUnknown);
  // No pressure or salinity in the file.
  EXPECT_FLOAT_EQ(valueOf(st, 6, 0), kMiss);
  EXPECT_FLOAT_EQ(valueOf(st, 8, 0), kMiss);

  // The text attributes whole, tab separated, as one line of the info file.
  EXPECT_EQ(infoText(), "ACM1\t  M7  \t-45.5\t-30.5\t1500.7\t4000\ta remark of more than twenty characters\n");
  // The unpacked record is not left behind.
  EXPECT_EQ(stagingLeft(dir.path() + "/tmp/"), std::vector<std::string>{});
}

// A record whose first times are no time of day (not a number, or far
// beyond any hhmmss): they count as midnight of their date.
TEST_F(WoceCurrentMeterImportTest, TimesThatAreNoTimeOfDayCountAsMidnight) {
  // Neither NaN nor 1e30 fits an int, and converting such a float directly is undefined in C++, so
  // the reader has to test the range first. The third time is an ordinary 12:30 and shows that the
  // odd ones do not affect later records.
  const std::string cdl = currentMeterCdl(kGlobals, 3, "19970415, 19970416, 19970417", "NaNf, 1.e30f, 123000",
                                          {{"speed", "0.25, 0.1, 0.2"}});
  EXPECT_FALSE(run->importWoceCurrentMeter(archive("odd", cdl), 0, work, cmd::ImportWoceCurrentMeterFile));
  ASSERT_EQ(collection->stationCount, 1);
  RStation st = stored(1);
  EXPECT_EQ(st.header.day, 15);
  EXPECT_EQ(st.header.hour, 0);
  EXPECT_EQ(st.header.minute, 0);
  const double day = bromlet::GregorianDay(4, 15, 1997) - bromlet::GregorianDay(1, 1, 1900);
  EXPECT_NEAR(valueOf(st, 1, 0), day, 2e-3);
  EXPECT_NEAR(valueOf(st, 1, 1), day + 1.0, 2e-3);
  EXPECT_NEAR(valueOf(st, 1, 2), day + 2.0 + 12.5 / 24.0, 2e-3);
}

TEST_F(WoceCurrentMeterImportTest, CruiseLabelKeepsRoomForTheInstrumentDepth) {
  // These globals have no missing_value and no position, and both names are longer than the 20
  // characters a label can hold.
  const std::string globals =
      "  :experiment_name = \"ABCDEFGHIJKLMNOPQRST\" ;\n  :instrument_depth = \"250\" ;\n"
      "  :mooring_name = \"a mooring name longer than twenty\" ;\n";
  const std::string zip = archive("long", fourRecords(globals));
  run->importWoceCurrentMeter(zip, 0, work, cmd::ImportWoceCurrentMeterFile);
  ASSERT_EQ(collection->stationCount, 1);
  RStation st = stored(1);
  // The suffix "_250m" takes 5 of the 20 characters, so 15 letters of the experiment name remain,
  // A to O.
  EXPECT_STREQ(st.header.cruise, "ABCDEFGHIJKLMNO_250m");
  EXPECT_STREQ(st.header.station, "a mooring name longe");
  // Without a missing value every value is taken.
  EXPECT_FLOAT_EQ(valueOf(st, 2, 1), -999900.0f);
}

TEST_F(WoceCurrentMeterImportTest, LongRecordsAreThinnedToFitTheStation) {
  // 30000 records of 10 variables: every 4th record, 7500 samples.
  constexpr size_t n = 30000;
  // The inner lambda copies the pointer, not the text; this holds because the arguments are string
  // literals, which live as long as the program.
  auto same = [](const char* v) { return [v](size_t) { return std::string(v); }; };
  // Direction holds the record number, so a stored value tells which record of the file it came
  // from.
  auto index = [](size_t i) { return std::to_string(i); };
  const std::string cdl = currentMeterCdl(
      kGlobals, n, cdlList(n, [](size_t i) { return seriesDate(i); }), cdlList(n, [](size_t i) { return seriesTime(i); }),
      {{"speed", cdlList(n, same("0.5"))},
       {"direction", cdlList(n, index)},
       {"u", cdlList(n, same("0"))},
       {"v", cdlList(n, same("0"))},
       {"pressure", cdlList(n, same("1500"))},
       {"temperature", cdlList(n, same("2"))},
       {"salinity", cdlList(n, same("34.7"))}});
  const std::string zip = archive("thin", cdl);
  run->importWoceCurrentMeter(zip, 0, work, cmd::ImportWoceCurrentMeterFile);
  ASSERT_EQ(collection->stationCount, 1);
  RStation st = stored(1);
  // 30000 / 4 = 7500. Fatal, since the checks below read sample 7499.
  ASSERT_EQ(st.count[1], 7500);
  EXPECT_FLOAT_EQ(valueOf(st, 3, 0), 0.0f);
  EXPECT_FLOAT_EQ(valueOf(st, 3, 1), 4.0f);
  // The last sample is record 7499 * 4 = 29996, so the thinning starts at record 0 and keeps an
  // even step to the end.
  EXPECT_FLOAT_EQ(valueOf(st, 3, 7499), 29996.0f);
  EXPECT_FLOAT_EQ(valueOf(st, 8, 7499), 34.7f);
}

TEST_F(WoceCurrentMeterImportTest, ListImportsEachArchiveAsARunOfItsOwn) {
  std::string list;
  for (const char* name : {"m1", "m2", "m3"}) {
    // The mooring name comes before the experiment name here, the reverse of kGlobals. The info
    // lines expected below follow the order in the file, "m1" before "X".
    const std::string globals = std::string("  :mooring_name = \"") + name + "\" ;\n  :experiment_name = \"X\" ;\n";
    list += archive(name, fourRecords(globals)) + "\n";
  }
  const std::string listPath = file("cm.lst", list);
  EXPECT_FALSE(run->importWoceCurrentMeter(listPath, 0, work, cmd::ImportWoceCurrentMeterList));
  ASSERT_EQ(collection->stationCount, 3);
  EXPECT_STREQ(stored(3).header.station, "m3");
  // One line per archive, appended in the order of the list.
  EXPECT_EQ(infoText(), "m1\tX\nm2\tX\nm3\tX\n");
  const std::string log = readFile(collection->paths.basePath + ".log");
  size_t imports = 0;
  // Searching on from at + 1 steps past the last hit, so each occurrence is counted once. Three
  // archives must leave three log entries.
  for (size_t at = log.find("IMPORT"); at != std::string::npos; at = log.find("IMPORT", at + 1)) ++imports;
  EXPECT_EQ(imports, 3u);
}

TEST_F(WoceCurrentMeterImportTest, UnreadableRecordsAreReportedAndSkipped) {
  // The CDL must be acceptable to ncgen in either case; truncate damages the finished netCDF file
  // afterwards. The message is a piece of text the error prompt has to contain.
  struct Case {
    const char* what;
    std::string cdl;
    bool truncate;
    std::string message;
  };
  const std::string noDates = currentMeterCdl(kGlobals, 2, "19970415, 19970416", "0, 0", {{"speed", "1, 2"}});
  // A copy of the sound record above, which does have its dates; the next two lines take out the
  // declaration and the data of woce_date. Both must go or ncgen would reject the text.
  std::string withoutDates = noDates;
  eraseText(withoutDates, "  int woce_date(time) ;\n");
  eraseText(withoutDates, "  woce_date = 19970415, 19970416 ;\n");
  const Case cases[] = {
      {"truncated file", fourRecords(kGlobals), true, "NetCDF"},
      {"no woce_date", withoutDates, false, "woce_date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string nc = netCdfFromCdl(dir.path() + "/in", "bad", c.cdl);
    // Half the bytes are written back under the same name, so the archive still holds a bad.nc but
    // its content ends early.
    if (c.truncate) {
      const std::string bytes = readFile(nc);
      writeFile(nc, bytes.substr(0, bytes.size() / 2));
    }
    // zip adds to an archive that already exists, so the one from the previous case is removed to
    // start each case afresh.
    fs::remove(dir.path() + "/bad.zip");
    const std::string zip = zipFiles(dir.path(), "bad.zip", {nc});
    // Prompts pile up over the cases, so the first new one is found at the old count. The size is
    // asserted before that index is used.
    const size_t before = prompts.prompts().size();
    run->importWoceCurrentMeter(zip, 0, work, cmd::ImportWoceCurrentMeterFile);
    EXPECT_EQ(collection->stationCount, 0);
    ASSERT_GT(prompts.prompts().size(), before);
    const RecordedPrompt& p = prompts.prompts()[before];
    EXPECT_EQ(p.caption, "Error handling netCDF file ...");
    EXPECT_NE(p.text.find(c.message), std::string::npos) << p.text;
    // Named as the member of the user's archive, not as its unpacked copy.
    EXPECT_EQ(p.text.rfind("bad.nc (from " + zip + "):\n", 0), 0u) << p.text;
  }
}

TEST_F(WoceCurrentMeterImportTest, MissingArchiveEndsTheImport) {
  const std::string list = file("cm.lst", dir.path() + "/absent.zip\n" + archive("m1", fourRecords(kGlobals)) + "\n");
  // The answer has to be in place before the import runs, because the prompt comes up inside the
  // call.
  prompts.answer("&Cancel");
  EXPECT_TRUE(run->importWoceCurrentMeter(list, 0, work, cmd::ImportWoceCurrentMeterList));
  // The second archive of the list is valid, so a count of 0 shows that Cancel ends the whole list
  // and not just the missing entry.
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_EQ(prompts.prompts().back().text, "File " + dir.path() + "/absent.zip not found!");
}

TEST(WoceCurrentMeterReader, FileThatIsNoNetCdfIsRefused) {
  // The reader is called without the import fixture, so its surroundings are built here. Locals
  // are destroyed in reverse order, which keeps the folder and the prompter alive longer than the
  // host, the collection and the import that refers to it.
  TempDir dir;
  ScriptedPrompter prompts;
  HeadlessCollectionHost host(dir.path() + "/");
  RCollection c(host, host.currentStation());
  CollectionImport run(c);
  RStation st;
  std::string info = "old";
  writeFile(dir.file("x.nc"), "not a netCDF file");
  // A refused file gives 0 records, and the user is told through the same prompt as for a damaged
  // one.
  EXPECT_EQ(readCurrentMeterNetCdf(dir.file("x.nc"), info, run, st), 0);
  EXPECT_EQ(prompts.prompts().back().caption, "Error handling netCDF file ...");
}

}  // namespace
}  // namespace qel::test
