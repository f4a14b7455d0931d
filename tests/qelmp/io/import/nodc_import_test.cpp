// The NODC imports (SD2, WOA94, World Ocean Database) on small files built
// from the documented record layouts, and the real files of later WOD
// editions, which the import must refuse without reading anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/process.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// Feeds files built record by record to the SD2, WOA94 and World Ocean Database imports and checks
// the stored stations, the messages and the files left behind. The fixture creates its collection
// with the labels returned here, taken from the default variable lists. Most tests run a whole
// import and read the result with stored, while some call readFirst to see a station in work
// before storing changes it. The WOD fixture differs in its variable list alone and shares the
// helpers. Several tests import more than once into one collection, so they count stations from
// the number held before.
std::vector<std::string> labelsOf(void (*set)(VariableDef*, int*)) {
  VariableDef vars[kVariableSlots] = {};
  int count = 0;
  set(vars, &count);
  std::vector<std::string> labels;
  // The lists count from one, so slot 0 is left out and count itself is a valid index.
  for (int v = 1; v <= count; ++v) labels.push_back(vars[v].label);
  return labels;
}

class NodcImportTest : public ImportTest {
 protected:
  void SetUp() override { create(labelsOf(setHydrographicVariables)); }
  // The first station of a file as the reader delivers it (before storing
  // normalises longitude and deepest sample depth).
  int readFirst(int (*reader)(std::FILE*, CollectionImport&, RStation&), const std::string& path) {
    // The reader is handed the import object and works with its state. As no import runs here, the
    // source variables, their association and the station counter are set by hand, and the
    // variables must be there before they are associated.
    setHydrographicVariables(run->state.sourceVariables.data(), &run->state.sourceVariableCount);
    run->assocWhpVariables();
    run->state.stationsRead = 0;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened gives 0, which the callers' check for a result above 0 turns
    // into a failure.
    if (!in) return 0;
    const int result = reader(in, *run, work);
    std::fclose(in);
    return result;
  }
  // After `before` stations: a standard-depth cast of `levels` levels in
  // depth and the first imported variable, the last at lastDepth holding
  // lastValue, then the one-level station `next` at 250 m holding 6.5.
  void expectTabledCastThenNext(int before, int levels, float lastDepth, float lastValue, const char* next) {
    // Stops here if a station is lacking, since the two stored calls below need both.
    ASSERT_EQ(collection->stationCount, before + 2);
    const RStation s = stored(before + 1);
    EXPECT_STREQ(s.header.type, "B");
    ASSERT_EQ(s.count[1], levels);
    ASSERT_EQ(s.count[2], levels);
    EXPECT_FLOAT_EQ(valueOf(s, 1, levels - 1), lastDepth);
    EXPECT_FLOAT_EQ(valueOf(s, 2, levels - 1), lastValue);
    const RStation after = stored(before + 2);
    // A reader that stopped too early or too late in the long cast would not find this header, so
    // the name and the single level prove where the reading went on.
    EXPECT_STREQ(after.header.station, next);
    ASSERT_EQ(after.count[1], 1);
    EXPECT_FLOAT_EQ(valueOf(after, 1, 0), 250.0f);
    EXPECT_FLOAT_EQ(valueOf(after, 2, 0), 6.5f);
  }
  // Whether a message box's caption or text holds text.
  bool mentioned(const std::string& text) const {
    for (const RecordedPrompt& p : prompts.prompts())
      if (p.text.find(text) != std::string::npos || p.caption.find(text) != std::string::npos) return true;
    return false;
  }
};

// --- NODC SD2 --------------------------------------------------------------------

TEST(Sd2FixedField, ImpliedDecimalsAndMissingValues) {
  struct Case {
    const char* record;
    int column, width, decimalsColumn, decimals;
    float expected;
    int counted;
  };
  const float miss = kMiss;
  // Columns count from one. In the first record 12345 stands in columns 8 to 12 and the 3 in
  // column 13 gives three decimals: 12.345. A blank there falls back on the default, here 0. A
  // decimals column of 0 means that there is none, so 0512 with the default 2 is 5.12. The counter
  // rises just when a value was found.
  const Case cases[] = {
      {"       123453", 8, 5, 13, 0, 12.345f, 1},   // digit in the decimals column
      {"       12345 ", 8, 5, 13, 0, 12345.0f, 1},  // blank decimals column
      {"0512", 1, 4, 0, 2, 5.12f, 1},              // default decimals
      {"  -9", 1, 4, 0, 2, miss, 0},                // -9 is missing
      {"    ", 1, 4, 0, 2, miss, 0},                // blank: left as it was
  };
  for (const Case& c : cases) {
    float value = miss;
    int counter = 0;
    readFixedField(c.record, c.column, c.width, c.decimalsColumn, c.decimals, &value, &counter);
    EXPECT_FLOAT_EQ(value, c.expected) << c.record;
    EXPECT_EQ(counter, c.counted) << c.record;
  }
}

TEST_F(NodcImportTest, Sd2StationHeaderAndLevels) {
  // The digit after a value places its decimal point: 12345 is 12.345 with a 3 and 12345 with a
  // blank, and 150 with a 1 is 15. The -9 on the second level is a missing value. The second
  // master record ends the first station.
  const std::string path =
      file("a.sd2", sd2Master() + sd2Second("") + sd2Level("    0", "12345", '3', "0512") +
                        sd2Level("  100", "12345", ' ', "  -9") + sd2Master("N10000E010000", "991231") +
                        sd2Second("   ST 7") + sd2Level("   50", "  150", '1'));
  run->importNodcSd2(path, 0, work, cmd::ImportSd2File);
  ASSERT_EQ(collection->stationCount, 2);
  const RStation a = stored(1);
  EXPECT_STREQ(a.header.cruise, "31AB1234");
  // A blank station name becomes 0. In the second station the leading blanks go but the one inside
  // ST 7 stays.
  EXPECT_STREQ(a.header.station, "0");
  EXPECT_STREQ(a.header.type, "B");
  // 12 degrees 30.5 minutes south: 30.5 / 60 is 0.5083. The longitude 314.75 is 45 degrees 15
  // minutes west, counted eastward.
  EXPECT_NEAR(a.header.lat, -12.5083f, 1e-4);
  EXPECT_NEAR(a.header.lon, 314.75f, 1e-4);
  EXPECT_EQ(a.header.year, 1985);
  EXPECT_EQ(a.header.month, 6);
  EXPECT_EQ(a.header.day, 12);
  EXPECT_EQ(a.header.hour, 12);
  // 12:18 is 12.3 hours.
  EXPECT_EQ(a.header.minute, 18);
  EXPECT_FLOAT_EQ(a.header.bottomDepth, 4000.0f);
  EXPECT_FLOAT_EQ(a.header.deepestDepth, 100.0f);
  ASSERT_EQ(a.count[1], 2);
  EXPECT_FLOAT_EQ(valueOf(a, 1, 1), 100.0f);
  EXPECT_FLOAT_EQ(valueOf(a, 2, 0), 12.345f);
  EXPECT_FLOAT_EQ(valueOf(a, 2, 1), 12345.0f);
  EXPECT_FLOAT_EQ(valueOf(a, 4, 0), 5.12f);
  EXPECT_EQ(valueOf(a, 4, 1), kMiss);
  // The -9 leaves a gap at level 2 and is not counted, though the station has two levels.
  EXPECT_EQ(a.count[4], 1);
  EXPECT_EQ(a.count[3], 0);  // no salinity in the file
  for (int i = 0; i < 2; ++i) EXPECT_EQ(flagOf(a, 2, i), kFlagUnknown);

  const RStation b = stored(2);
  EXPECT_STREQ(b.header.station, "ST 7");
  EXPECT_FLOAT_EQ(b.header.lat, 10.0f);
  EXPECT_FLOAT_EQ(b.header.lon, 10.0f);
  EXPECT_EQ(b.header.year, 1999);
  EXPECT_FLOAT_EQ(valueOf(b, 2, 0), 15.0f);
}

TEST_F(NodcImportTest, Sd2BlankTimeAndSkippedRecords) {
  std::string master = sd2Master();
  // Blanks the three characters of the time. A missing time is stored as midnight.
  master.replace(46, 3, "   ");
  // A type-4 record among the levels is passed over.
  const std::string path = file("t.sd2", master + sd2Second("1") + sd2Level("   10") +
                                             sd2({{1, "99999"}}, '4') + sd2Level("   20"));
  run->importNodcSd2(path, 0, work, cmd::ImportSd2File);
  ASSERT_EQ(collection->stationCount, 1);
  const RStation s = stored(1);
  EXPECT_EQ(s.header.hour, 0);
  EXPECT_EQ(s.header.minute, 0);
  // The type-4 record neither ends the station nor adds a level.
  ASSERT_EQ(s.count[1], 2);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 1), 20.0f);
}

TEST_F(NodcImportTest, Sd2KeepsTheFirst199Levels) {
  std::string text = sd2Master() + sd2Second("1");
  // Depths run from 10 to 2500 in steps of 10, so the last level kept, number 199, lies at 1990.
  for (int i = 1; i <= 250; ++i) text += sd2Level(platform::cformat("%5d", i * 10));
  const std::string path = file("deep.sd2", text);
  // Looks at work before the station is stored, because storing sets the deepest depth anew.
  ASSERT_GT(readFirst(readSd2Station, path), 0);
  EXPECT_EQ(work.count[1], 199);
  EXPECT_FLOAT_EQ(work.header.deepestDepth, 2500.0f);  // the unstored levels still count
  run->importNodcSd2(path, 0, work, cmd::ImportSd2File);
  ASSERT_EQ(collection->stationCount, 1);
  const RStation s = stored(1);
  ASSERT_EQ(s.count[1], 199);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 198), 1990.0f);
}

TEST_F(NodcImportTest, Sd2StationWithoutLevelsIsNotStored) {
  // The first station has both header records but no level. The master record after them must end
  // it and still be read as the start of the second station.
  const std::string path =
      file("e.sd2", sd2Master() + sd2Second("1") + sd2Master() + sd2Second("2") + sd2Level("   10"));
  run->importNodcSd2(path, 0, work, cmd::ImportSd2File);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_STREQ(stored(1).header.station, "2");
}

TEST_F(NodcImportTest, Sd2WrongRecordTypeIsReported) {
  const std::string path = file("bad.sd2", sd2Master() + sd2Level("   10") + sd2Level("   20"));
  run->importNodcSd2(path, 0, work, cmd::ImportSd2File);
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_TRUE(mentioned("Could not interpret header line 2."));
}

TEST_F(NodcImportTest, Sd2StoresOnlyStationsInsideTheDomain) {
  collection->selection.criteria.yearMin = 1234;  // the user's criteria, back after the import
  // Takes the place of the dialog in which the user sets the import domain, and true means
  // accepted. It changes the collection's own criteria, which the import has to put back
  // afterwards. The latitudes 0 to 20 admit the station at 10 and shut out the one at -12.5.
  run->editImportDomain = [this] {
    collection->selection.criteria.latMin = 0.0f;
    collection->selection.criteria.latMax = 20.0f;
    return true;
  };
  const std::string path = file("d.sd2", sd2Master() + sd2Second("south") + sd2Level("   10") +
                                             sd2Master("N10000E010000") + sd2Second("north") + sd2Level("   10"));
  run->importNodcSd2(path, 0, work, cmd::ImportSd2File);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_STREQ(stored(1).header.station, "north");
  EXPECT_EQ(collection->selection.criteria.yearMin, 1234);
}

TEST_F(NodcImportTest, CancelledDomainImportsNothing) {
  collection->selection.criteria.yearMin = 1234;
  // Returning false is a cancel: nothing is stored, and the user's criteria are still in place.
  run->editImportDomain = [] { return false; };
  run->importNodcSd2(file("c.sd2", sd2Master() + sd2Second("1") + sd2Level("   10")), 0, work, cmd::ImportSd2File);
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_EQ(collection->selection.criteria.yearMin, 1234);
}

// --- WOA94 ----------------------------------------------------------------------------


TEST_F(NodcImportTest, Woa94ObservedDepthStation) {
  // Each level gives its depth and then one value and flag for each code, here 1, 2 and 5. Both
  // -99.0 and -99.999 mean missing, while -98.9 is a real value and keeps its flag of 3.
  const std::string text = woaHeader("ST1", 45.5f, -30.0f, 2, 0, {1, 2, 5}) +
                           woaValues({{10.0f, 0}, {12.5f, 0}, {-99.0f, 0}, {7.0f, 0},  // level 1
                                      {1234.5f, 0}, {-98.9f, 3}, {-99.999f, 0}, {8.0f, 0}});
  run->importWoa94(file("a.ol", text), 0, work, cmd::ImportWoa94File);
  ASSERT_EQ(collection->stationCount, 1);
  const RStation s = stored(1);
  EXPECT_STREQ(s.header.cruise, "US_12345");
  EXPECT_STREQ(s.header.station, "ST1");
  EXPECT_STREQ(s.header.type, "B");
  EXPECT_FLOAT_EQ(s.header.lat, 45.5f);
  EXPECT_FLOAT_EQ(s.header.lon, 330.0f);
  EXPECT_EQ(s.header.year, 1994);
  EXPECT_EQ(s.header.month, 3);
  EXPECT_EQ(s.header.day, 17);
  EXPECT_FLOAT_EQ(s.header.deepestDepth, 1234.5f);
  // No bottom depth is passed in, and the expected one is the deepest sample plus 20: 1234.5 + 20.
  EXPECT_FLOAT_EQ(s.header.bottomDepth, 1254.5f);
  ASSERT_EQ(s.count[1], 2);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 1), 1234.5f);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 0), 12.5f);
  EXPECT_EQ(flagOf(s, 2, 0), kFlagGood);
  EXPECT_NEAR(valueOf(s, 2, 1), -98.9f, 1e-4);
  EXPECT_EQ(flagOf(s, 2, 1), kFlagQuestionable);
  EXPECT_EQ(valueOf(s, 3, 0), kMiss);
  EXPECT_EQ(valueOf(s, 3, 1), kMiss);
  EXPECT_EQ(s.count[4], 0);  // code 5 is not imported
}

TEST_F(NodcImportTest, Woa94StandardDepthsAndStationType) {
  // The 1 after the level count marks standard depths: the records then hold no depths, and levels
  // 1 to 3 get 0, 10 and 20 from the table. The second station has observed depths and no
  // variables, so its records are depths alone, ten to a line.
  std::string text = woaHeader("S", 0.0f, 10.0f, 3, 1, {1}) + woaValues({{5.0f, 0}, {4.0f, 0}, {3.0f, 0}});
  text += woaHeader("B", 0.0f, 10.0f, 100, 0, {});
  std::string depths;
  for (int i = 0; i < 100; ++i) depths += platform::cformat("%7.1f0%s", 10.0 * i, i % 10 == 9 ? "\n" : "");
  text += depths;
  const std::string path = file("s.ol", text);
  ASSERT_GT(readFirst(readWoa94Station, path), 0);
  // For standard depths the reader leaves the deepest depth at 0. The bottom depth of 20 expected
  // below agrees with that 0 plus 20.
  EXPECT_FLOAT_EQ(work.header.deepestDepth, 0.0f);
  run->importWoa94(path, 0, work, cmd::ImportWoa94File);
  ASSERT_EQ(collection->stationCount, 2);
  const RStation s = stored(1);
  ASSERT_EQ(s.count[1], 3);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 0), 0.0f);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 2), 20.0f);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 2), 3.0f);
  EXPECT_FLOAT_EQ(s.header.bottomDepth, 20.0f);
  // 100 levels are still a B. The next test has one level more and expects a C.
  EXPECT_STREQ(stored(2).header.type, "B");
}

TEST_F(NodcImportTest, Woa94TypeOfLongStations) {
  std::string depths;
  for (int i = 0; i < 101; ++i) depths += platform::cformat("%7.1f0%s", 10.0 * i, i % 10 == 9 ? "\n" : "");
  // The 101st depth stands alone on its line, which the loop leaves open.
  depths += "\n";
  run->importWoa94(file("c.ol", woaHeader("C", 0.0f, 10.0f, 101, 0, {}) + depths), 0, work, cmd::ImportWoa94File);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_STREQ(stored(1).header.type, "C");
}

// A standard-depth cast declaring more levels than the depth table keeps the
// tabled levels; the fields of the rest are read past, so the next station is
// read from its own header.
TEST_F(NodcImportTest, Woa94StandardCastKeepsTheTabledLevels) {
  // The table has 33 depths. With 35 the two extra values are on the line of the last tabled one,
  // and with 120 they run on over several more lines. Level i holds 0.5 * i, so the last one kept
  // is 0.5 * 32 = 16.
  for (const int declared : {33, 35, 120}) {
    SCOPED_TRACE(declared);
    std::string text = woaHeader("S", 0.0f, 10.0f, declared, 1, {1});
    for (int i = 0; i < declared; ++i) text += platform::cformat("%7.1f0%s", 0.5 * i, i % 10 == 9 ? "\n" : "");
    // At 120 the loop has already ended the last line, and a second line end would put an empty
    // line before the next header.
    if (declared % 10 != 0) text += "\n";
    text += woaHeader("N", 1.0f, 11.0f, 1, 0, {1}) + woaValues({{250.0f, 0}, {6.5f, 0}});
    // The collection is not emptied between the rounds.
    const int before = collection->stationCount;
    run->importWoa94(file("s.ol", text), 0, work, cmd::ImportWoa94File);
    expectTabledCastThenNext(before, 33, 5500.0f, 16.0f, "N");
  }
}

TEST_F(NodcImportTest, Woa94LongitudeFollowsTheMapDomain) {
  const std::string path = file("w.ol", woaHeader("W", 0.0f, -30.0f, 1, 0, {}) + woaValues({{10.0f, 0}}));
  // Without a map the longitude is already brought to 0..360 by the reader, so -30 becomes 330.
  ASSERT_GT(readFirst(readWoa94Station, path), 0);
  EXPECT_FLOAT_EQ(work.header.lon, 330.0f);
  RecordingViews map;  // the station map shows -60..60: western longitudes stay negative
  map.domain = MapDomain{-60.0f, 60.0f, -90.0f, 90.0f};
  collection->setViews(&map);
  ASSERT_GT(readFirst(readWoa94Station, path), 0);
  // The map is a local object and the collection outlives it, so the pointer must be taken back
  // before the test ends.
  collection->setViews(nullptr);
  EXPECT_FLOAT_EQ(work.header.lon, -30.0f);
}

// --- World Ocean Database ------------------------------------------------------------

// Counted integer and counted real fields.
std::string ci(long v) {
  const std::string s = std::to_string(v);
  // The number of digits, then the digits: 4321 becomes 44321 and 0 becomes 10. The count is a
  // single digit, so a number may have nine at most.
  return std::to_string(s.size()) + s;
}
std::string cr(const std::string& digits, int precision) {
  // Three single digits come first: significant digits, width and precision. So cr("1050", 2) is
  // 4421050, that is 10.50. A minus sign counts as a character of the width, and the helper counts
  // it among the significant digits too.
  return std::to_string(digits.size()) + std::to_string(digits.size()) + std::to_string(precision) + digits;
}

struct WodLevel {
  // Written just for observed depths. In a standard-depth cast it can stay empty, as the level
  // number gives the depth.
  std::string depth;  // digits with precision 1
  std::vector<std::pair<std::string, int>> values;  // digits with precision 3 ("" absent), quality digit
};

// A cast record, broken into 80-column lines.
std::string wodCast(bool wod01, int castNumber, int levels, int profileType, std::vector<int> codes,
                    const std::vector<WodLevel>& data, const std::string& time = cr("1050", 2),
                    std::vector<int> profileFlags = {}, const std::string& bottom = "") {
  // The letter A marks WOD01, and a WOD98 record starts with its first count. The position is
  // fixed at 45.50 and -30.25 and the date at 15 July 1998, so the tests vary the time, the levels
  // and the variables. The number of variables always takes two digits.
  std::string r = std::string(wod01 ? "A" : "") + ci(4321) + ci(castNumber) + "US" + ci(77) + "1998" + "07" + "15" +
                  time + cr("4550", 2) + cr("-3025", 2) + ci(levels) + std::to_string(profileType) +
                  platform::cformat("%02d", static_cast<int>(codes.size()));
  // One entry per variable: its code and one digit for the whole profile, 0 if profileFlags is too
  // short. WOD01 has a further counted field here.
  for (size_t j = 0; j < codes.size(); ++j) {
    r += ci(codes[j]) + std::to_string(j < profileFlags.size() ? profileFlags[j] : 0);
    if (wod01) r += ci(0);
  }
  r += ci(0);  // character data
  // Without a bottom depth the block is a counted zero. With one it holds a single entry whose
  // value has no decimals.
  r += bottom.empty() ? ci(0) : ci(10) + ci(1) + ci(10) + cr(bottom, 0);
  r += ci(0);  // biology
  for (const WodLevel& l : data) {
    // The depth carries one flag digit in WOD98 and two in WOD01.
    if (profileType == 0) r += cr(l.depth, 1) + "0" + (wod01 ? "0" : "");
    // An absent value is a lone "-" without any digit behind it, so fields differ in length and
    // have to be read one by one to find the next.
    for (const auto& [digits, q] : l.values)
      r += digits.empty() ? std::string("-") : cr(digits, 3) + std::to_string(q) + (wod01 ? "0" : "");
  }
  std::string out;
  // The lines are cut without regard to the fields, so a number may be split by a line end that
  // the reader must step over. Each cast starts on a line of its own.
  for (size_t i = 0; i < r.size(); i += 80) out += r.substr(i, 80) + "\n";
  return out;
}

class WodImportTest : public NodcImportTest {
 protected:
  void SetUp() override { create(labelsOf(setWodDefaultVariables)); }
};

TEST(WodNumberField, CountedFields) {
  struct Case {
    const char* text;
    int kind;
    int value, width, precision;
  };
  // In 55312345 the digits are 5 significant, width 5, precision 3 and then 12345, the number left
  // unscaled. A counted field has just its width before it. For an absent field the reader returns
  // the last argument, -9999, with width and precision 0. Line ends within a field, even between
  // its leading digits, are ignored.
  const Case cases[] = {
      {"55312345", kWodReal, 12345, 5, 3},  // 12.345
      {"553-2345", kWodReal, -2345, 5, 3},  // -2.345
      {"-", kWodReal, -9999, 0, 0},         // absent
      {"3123", kWodCounted, 123, 3, 0},
      {"5\n5\r\n312345", kWodReal, 12345, 5, 3},  // line ends inside a field
  };
  for (const Case& c : cases) {
    // fmemopen lets the reader work on a string as on a file. The stream is opened for reading, so
    // the literal behind the const_cast is not written to.
    std::FILE* in = fmemopen(const_cast<char*>(c.text), std::strlen(c.text), "r");
    ASSERT_NE(in, nullptr);
    int w = 0, sig = 0, p = 0, v = 0;
    EXPECT_EQ(readWodNumberField(in, c.kind, &w, &sig, &p, &v, -9999), 0) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(w, c.width) << c.text;
    EXPECT_EQ(p, c.precision) << c.text;
    std::fclose(in);
  }
}

TEST_F(WodImportTest, Wod98CastWithQualityFlags) {
  // Depths have one decimal and values three: 1005 is 100.5 and 12345 is 12.345. The quality
  // digits 0, 3 and 7 should come out as good, questionable and bad. The second variable is absent
  // on the second level.
  const std::vector<WodLevel> levels = {
      {"0", {{"12345", 0}, {"34000", 3}}},
      {"1005", {{"11000", 7}, {"", 0}}},
  };
  run->importWod(file("a.wod", wodCast(false, 99, 2, 0, {1, 2}, levels, cr("1050", 2), {}, "4000")), 0, work,
                 cmd::ImportWodFile);
  ASSERT_EQ(collection->stationCount, 1);
  const RStation s = stored(1);
  // Edition, country and the cruise number 77 filled up to six digits.
  EXPECT_STREQ(s.header.cruise, "WOD98_US000077");
  EXPECT_STREQ(s.header.station, "99");
  EXPECT_STREQ(s.header.type, "B");
  EXPECT_EQ(s.header.year, 1998);
  EXPECT_EQ(s.header.month, 7);
  EXPECT_EQ(s.header.day, 15);
  EXPECT_EQ(s.header.hour, 10);
  // The time is in decimal hours: 10.50 is 10:30.
  EXPECT_EQ(s.header.minute, 30);
  EXPECT_FLOAT_EQ(s.header.lat, 45.5f);
  EXPECT_FLOAT_EQ(s.header.lon, 360.0f - 30.25f);
  EXPECT_FLOAT_EQ(s.header.bottomDepth, 4000.0f);
  ASSERT_EQ(s.count[1], 2);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 1), 100.5f);
  EXPECT_FLOAT_EQ(valueOf(s, 2, 0), 12.345f);
  EXPECT_EQ(flagOf(s, 2, 0), kFlagGood);
  EXPECT_EQ(flagOf(s, 2, 1), kFlagBad);
  EXPECT_FLOAT_EQ(valueOf(s, 3, 0), 34.0f);
  EXPECT_EQ(flagOf(s, 3, 0), kFlagQuestionable);
  EXPECT_EQ(valueOf(s, 3, 1), kMiss);
}

TEST_F(WodImportTest, Wod01CastAndProfileFlag) {
  const std::vector<WodLevel> levels = {{"", {{"12345", 0}}}, {"", {{"11000", 7}}}, {"", {{"10000", 0}}}};
  // Profile type 1 leaves the depths out of the record, so the third level gets 20 from the table.
  // A time of 24.00 is stored as 0:00. The profile flag 1 lowers a good value to questionable, but
  // a value already bad stays bad.
  run->importWod(file("b.wod", wodCast(true, 5, 3, 1, {1}, levels, cr("2400", 2), {1})), 0, work, cmd::ImportWodFile);
  ASSERT_EQ(collection->stationCount, 1);
  const RStation s = stored(1);
  EXPECT_STREQ(s.header.cruise, "WOD01_US000077");
  EXPECT_EQ(s.header.hour, 0);
  EXPECT_EQ(s.header.minute, 0);
  ASSERT_EQ(s.count[1], 3);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 2), 20.0f);  // standard depths
  EXPECT_EQ(flagOf(s, 2, 0), kFlagQuestionable);  // doubtful profile
  EXPECT_EQ(flagOf(s, 2, 1), kFlagBad);
}

TEST_F(WodImportTest, AbsentTimeAndLongCasts) {
  std::vector<WodLevel> levels;
  for (int i = 0; i < 200; ++i) levels.push_back({std::to_string(i * 10), {}});
  // 99.50 cannot be an hour of the day and is taken as no time, as is the "-" of the second cast.
  // Both give 0:00.
  std::string text = wodCast(false, 1, 200, 0, {}, levels, cr("9950", 2));
  // Takes the second cast to 199 levels, one below the 200 that make a C.
  levels.pop_back();
  text += wodCast(false, 2, 199, 0, {}, levels, "-");
  run->importWod(file("c.wod", text), 0, work, cmd::ImportWodFile);
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_STREQ(stored(1).header.type, "C");
  EXPECT_EQ(stored(1).header.hour, 0);
  EXPECT_STREQ(stored(2).header.type, "B");
  EXPECT_EQ(stored(2).header.minute, 0);
}

// A standard-depth cast declaring more levels than the depth table keeps the
// tabled levels; the fields of the rest, present or absent, are read past, so
// the next cast is read from its own header.
TEST_F(WodImportTest, StandardCastKeepsTheTabledLevels) {
  // The table has 40 depths here: 40 fills it exactly, 45 goes a little beyond it, and 250 leaves
  // many levels to read past.
  for (const int declared : {40, 45, 250}) {
    SCOPED_TRACE(declared);
    std::vector<WodLevel> levels;
    // Level i holds 1000 + i with three decimals, so the last one kept, i = 39, is 1.039. Beyond
    // the table each third value is absent, so the fields to be passed over have two different
    // lengths.
    for (int i = 0; i < declared; ++i)
      levels.push_back({"", {{i >= 40 && i % 3 == 2 ? std::string() : std::to_string(1000 + i), 0}}});
    std::string text = wodCast(false, 1, declared, 1, {1}, levels);
    text += wodCast(false, 2, 1, 0, {1}, {{"2500", {{"6500", 0}}}});
    const int before = collection->stationCount;
    run->importWod(file("s.wod", text), 0, work, cmd::ImportWodFile);
    expectTabledCastThenNext(before, 40, 9000.0f, 1.039f, "2");
  }
  // Without variables its levels hold nothing to read past, however many it declares.
  const int before = collection->stationCount;
  const std::string next = wodCast(false, 2, 1, 0, {1}, {{"2500", {{"6500", 0}}}});
  // Nine digits are the most that a counted integer can hold. The cast carries no data for these
  // levels, so reading or counting through them would run into the next cast.
  run->importWod(file("d.wod", wodCast(false, 1, 999999999, 1, {}, {}) + next), 0, work, cmd::ImportWodFile);
  ASSERT_EQ(collection->stationCount, before + 2);
  EXPECT_EQ(stored(before + 1).count[1], 40);
  EXPECT_STREQ(stored(before + 2).header.station, "2");
}

TEST_F(WodImportTest, GzippedAndPlainFilesOfAList) {
  const std::string cast = wodCast(false, 1, 1, 0, {1}, {{"10", {{"5000", 0}}}});
  const std::string gz = file("one.wod", cast);
  const std::string plain = file("two.wod", wodCast(false, 2, 1, 0, {1}, {{"10", {{"5000", 0}}}}));
  // gzip replaces the file by one with .gz added, which is the name the list has to give. The
  // second file of the list stays unpacked.
  ASSERT_EQ(platform::runProcess({"gzip", "-f", gz}, dir.path(), true).exitCode, 0);
  const std::string list = file("wod.lst", gz + ".gz\n" + plain + "\n");
  run->importWod(list, 0, work, cmd::ImportWodList);
  EXPECT_EQ(collection->stationCount, 2);
  // The unpacked copy is removed after the import. The checks below make sure that this does not
  // reach the user's own files: the plain file, which is read without a copy being needed, and the
  // archive.
  EXPECT_EQ(stagingLeft(host->temporaryDirectory()), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::exists(plain));
  EXPECT_TRUE(std::filesystem::exists(gz + ".gz"));
}

// The public files are of later editions (first character "C" or "Q"):
// refused with a message, never parsed as WOD98.
TEST_F(WodImportTest, RefusesLaterEditions) {
  for (const char* name : {"wod/wodpy_classic.dat", "wod/wodpy_iquod.dat"}) {
    QEL_SHARED_DATA_OR_SKIP(path, name);
    run->importWod(path, 0, work, cmd::ImportWodFile);
    EXPECT_EQ(collection->stationCount, 0) << name;
    EXPECT_TRUE(mentioned("WOD98 or WOD01")) << name;
  }
}

// An archive whose name holds a Latin-1 byte, as older data disks name
// them, is unpacked and imported as any other: a cast the test packs, and
// the public WOD18 file, which is then refused for its format, not for its
// archive.
TEST_F(WodImportTest, AnArchiveWithALatin1NameIsUnpacked) {
  QEL_SHARED_DATA_OR_SKIP(wod18, "wod/ocldb1543698377.11445.OSD.gz");
  // The cast is packed under a plain name and renamed afterwards, so the test's own gzip call does
  // not depend on the special byte.
  const std::string packed = file("a.wod", wodCast(false, 99, 1, 0, {1}, {{"0", {{"12345", 0}}}}));
  ASSERT_EQ(platform::runProcess({"gzip", "-f", packed}, "", true).exitCode, 0);
  // The literal is split because the e after \xE9 is a hexadecimal digit and would be taken into
  // the escape.
  const std::string cast = dir.path() + "/Mar\xE9" "e.wod.gz";
  std::filesystem::rename(packed + ".gz", cast);
  run->importWod(cast, 0, work, cmd::ImportWodFile);
  EXPECT_EQ(collection->stationCount, 1);
  // No message about unpacking may appear. The count of 1 alone would not show that one had come
  // up.
  EXPECT_EQ(prompts.captionCount("Unzipping"), 0);

  const std::string named = dir.path() + "/\xC9t\xE9.OSD.gz";
  std::filesystem::copy_file(wod18, named);
  run->importWod(named, 0, work, cmd::ImportWodFile);
  // Still the station of the first archive: the second file adds none.
  EXPECT_EQ(collection->stationCount, 1);
  // This message is about the edition, so the import must have got as far as the contents of the
  // archive.
  EXPECT_TRUE(mentioned("WOD98 or WOD01"));
  EXPECT_EQ(prompts.captionCount("Unzipping"), 0);
  EXPECT_EQ(stagingLeft(host->temporaryDirectory()), std::vector<std::string>{});
}

TEST_F(WodImportTest, RefusesTheGzippedWod18File) {
  QEL_SHARED_DATA_OR_SKIP(path, "wod/ocldb1543698377.11445.OSD.gz");
  run->importWod(path, 0, work, cmd::ImportWodFile);
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_TRUE(mentioned("WOD98 or WOD01"));
  // The unpacked copy has to go also when the file is refused.
  EXPECT_EQ(stagingLeft(host->temporaryDirectory()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qel::test
