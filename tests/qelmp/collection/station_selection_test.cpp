// The station selection test and the cruise wildcard patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>

#include "qelmp/collection/cruise_pattern.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_selector.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// Criteria that pass every station of the test header below.
SelectionCriteria passing() {
  SelectionCriteria c;
  // The domain covers longitudes 0 to 360 and latitudes -90 to 90, so a test that narrows one
  // limit sees the effect of that limit alone.
  setDefaultCriteria(c, 0, 0.0f, 360.0f, -90.0f, 90.0f);
  return c;
}

// Holds one station and criteria that accept it. A test changes a field of either and calls
// test(), which runs the station through stationMatchesCriteria. Each TEST_F gets a fresh fixture,
// but rows looped over inside one test share it and must undo or overwrite what the row before
// them set.
class SelectionTest : public ::testing::Test {
 protected:
  SelectionTest() {
    std::strcpy(st.header.cruise, "AB12");
    std::strcpy(st.header.station, "12");
    std::strcpy(st.header.type, "B");
    st.header.lon = 10.0f;
    st.header.lat = 5.0f;
    st.header.bottomDepth = 1000.0f;
    st.header.deepestDepth = 900.0f;
    st.header.day = 15;
    st.header.month = 6;
    st.header.year = 1990;
    // Indexed by variable number: 2 has values and 3 has none, which the rows on required
    // variables rely on.
    st.count[1] = 10;
    st.count[2] = 4;
    st.count[3] = 0;
  }
  int test(int n = 1, int checkCruise = 1) { return stationMatchesCriteria(n, st, criteria, polygon, checkCruise); }

  RStation st;
  SelectionCriteria criteria = passing();
  SelectionPolygon polygon;
};

// One row: set edits the criteria, the station header or both just before the test runs, and what
// names the row when it fails.
struct Case {
  const char* what;
  std::function<void(SelectionCriteria&, StationHeader&)> set;
  int expected;
};

TEST_F(SelectionTest, CasesOfTheStationTest) {
  // Longitudes are compared modulo 360 when the domain starts below zero: for -80..20, 300 counts
  // as 300 - 360 = -60 and lies inside, while 200 becomes -160 and lies outside. Limits are
  // inclusive, as 20 against a maximum of 20 shows. The rows for months 0 and 13 leave the
  // criteria alone, so the month itself is what rejects them.
  const Case cases[] = {
      {"everything passes", [](SelectionCriteria&, StationHeader&) {}, 1},
      {"number above max", [](SelectionCriteria& c, StationHeader&) { c.numberMax = 0; }, 0},
      {"domain -80..20 wraps 300", [](SelectionCriteria& c, StationHeader& h) { c.lonMin = -80; c.lonMax = 20; h.lon = 300; }, 1},
      {"domain -80..20 keeps 20", [](SelectionCriteria& c, StationHeader& h) { c.lonMin = -80; c.lonMax = 20; h.lon = 20; }, 1},
      {"domain -80..20 fails 200", [](SelectionCriteria& c, StationHeader& h) { c.lonMin = -80; c.lonMax = 20; h.lon = 200; }, 0},
      {"domain 0..360 at 359.5", [](SelectionCriteria& c, StationHeader& h) { c.lonMax = 359.5f; h.lon = 359.5f; }, 1},
      {"domain 0..359 at 359.5", [](SelectionCriteria& c, StationHeader& h) { c.lonMax = 359.0f; h.lon = 359.5f; }, 0},
      {"latitude below", [](SelectionCriteria& c, StationHeader&) { c.latMin = 6; }, 0},
      {"day above", [](SelectionCriteria& c, StationHeader&) { c.dayMax = 14; }, 0},
      {"month 0", [](SelectionCriteria&, StationHeader& h) { h.month = 0; }, 0},
      {"month 13", [](SelectionCriteria&, StationHeader& h) { h.month = 13; }, 0},
      {"year below", [](SelectionCriteria& c, StationHeader&) { c.yearMin = 1991; }, 0},
      {"winter mask, June", [](SelectionCriteria& c, StationHeader&) { setSeason(c, Season::Winter); }, 0},
      {"winter mask, March", [](SelectionCriteria& c, StationHeader& h) { setSeason(c, Season::Winter); h.month = 3; }, 1},
      {"bottom 1000..1000 at 1000.0", [](SelectionCriteria& c, StationHeader&) { c.bottomDepthMin = c.bottomDepthMax = 1000; }, 1},
      {"bottom 1000..1000 at 1000.5", [](SelectionCriteria& c, StationHeader& h) { c.bottomDepthMin = c.bottomDepthMax = 1000; h.bottomDepth = 1000.5f; }, 0},
      {"deepest above", [](SelectionCriteria& c, StationHeader&) { c.deepestDepthMax = 899; }, 0},
      {"required present", [](SelectionCriteria& c, StationHeader&) { c.requiredVars[0] = 2; c.requiredCount = 1; }, 1},
      {"required absent", [](SelectionCriteria& c, StationHeader&) { c.requiredVars[0] = 2; c.requiredVars[1] = 3; c.requiredCount = 2; }, 0},
      {"required out of range", [](SelectionCriteria& c, StationHeader&) { c.requiredVars[0] = 77; c.requiredCount = 1; }, 0},
      {"type C against B", [](SelectionCriteria& c, StationHeader&) { std::strcpy(c.type, "C"); }, 0},
      {"type c against C", [](SelectionCriteria& c, StationHeader& h) { std::strcpy(c.type, "c"); std::strcpy(h.type, "C"); }, 0},
      {"type B", [](SelectionCriteria& c, StationHeader&) { std::strcpy(c.type, "B"); }, 1},
  };
  for (const Case& c : cases) {
    criteria = passing();
    // Some rows edit the header, so the station is saved here and put back after the check;
    // otherwise a longitude of 300 or a month of 13 would carry over into later rows.
    RStation copy = st;
    c.set(criteria, st.header);
    EXPECT_EQ(test(), c.expected) << c.what;
    st = copy;
  }
  // The last row left criteria asking for type B, which the restored station has, so the 0 here
  // comes from the station number alone.
  EXPECT_EQ(test(0), 0) << "station number 0";
  EXPECT_EQ(test(-3), 0);
}

// The same limits give different answers in the two modes: 99 lies in 1..500 as a number, but as
// text "99" sorts after "500". By number, "12A" counts through its leading 12 while "A12" and an
// empty label fail. In the text rows "1000" and "100" fail although they sort between their
// limits; both are longer than the upper one. The limits "-5" and "20" act as text even after
// parsing: 7 would pass as a number, but "7" sorts after "20".
TEST_F(SelectionTest, StationLabelsCompareAsNumbersOrAsText) {
  struct LabelCase {
    const char* from;
    const char* to;
    bool parse;
    const char* label;
    int expected;
  } cases[] = {
      {"1", "500", true, "99", 1},    {"1", "500", true, "500", 1},   {"1", "500", true, "501", 0},
      {"1", "500", true, "12A", 1},   {"1", "500", true, "A12", 0},   {"1", "500", true, "", 0},
      {"1", "500", false, "99", 0},   {"1", "500", false, "150", 1},  {"1", "500", false, "1000", 0},
      {"10", "20", false, "15", 1},   {"10", "20", false, "9", 0},    {"10", "20", false, "100", 0},
      {"10", "20", true, "9", 0},     {"10", "20", true, "100", 0},   {"10", "20", true, "15", 1},
      {"0", "zzzzzzzzzzzzzzzzzzzz", true, "", 0},  {"0", "zzzzzzzzzzzzzzzzzzzz", true, " 5", 0},
      {"0", "zzzzzzzzzzzzzzzzzzzz", true, "-5", 0}, {"0", "zzzzzzzzzzzzzzzzzzzz", true, "A17", 1},
      {"-5", "20", true, "15", 1},    {"-5", "20", true, "7", 0},    {"-5", "20", true, "30", 0},
      {"0", "2147483647", true, "99999999999999999999", 1},
  };
  for (const LabelCase& c : cases) {
    criteria = passing();
    std::strcpy(criteria.labelFrom, c.from);
    std::strcpy(criteria.labelTo, c.to);
    // Parsing derives the numeric limits from the two texts just copied, so it has to follow the
    // copies. With both numbers at -1 the labels are compared as text.
    if (c.parse) parseStationLabelRange(criteria);
    else criteria.labelNumberFrom = criteria.labelNumberTo = -1;
    std::strcpy(st.header.station, c.label);
    EXPECT_EQ(test(), c.expected) << c.from << ".." << c.to << (c.parse ? " numeric " : " text ") << '"' << c.label << '"';
  }
}

// With checkCruise at 0 the pattern is ignored, so "X*" accepts AB12. Each row overwrites both the
// pattern and the cruise, so nothing needs resetting between rows.
TEST_F(SelectionTest, CruisePatternAppliesOnlyWhenAsked) {
  struct CruiseCase {
    const char* pattern;
    const char* cruise;
    int checkCruise;
    int expected;
  } cases[] = {
      {"*", "anything", 1, 1}, {"A*", "AB12", 1, 1}, {"A*", "ab12", 1, 0}, {"AB?", "AB1", 1, 1},
      {"AB?", "AB12", 1, 0},   {"AB?", "AB12", 0, 1}, {"X*", "AB12", 0, 1},
  };
  for (const CruiseCase& c : cases) {
    std::strcpy(criteria.cruise, c.pattern);
    std::strcpy(st.header.cruise, c.cruise);
    EXPECT_EQ(test(1, c.checkCruise), c.expected) << c.pattern << " " << c.cruise;
  }
}

// A pattern has to cover the label from end to end: "*12" rejects AB123 because of the trailing 3.
// A "]" directly after "[" is a member of the set, an unclosed "[" stands for itself, and both "!"
// and "^" negate a set. An empty pattern matches just the empty label.
TEST(CruisePattern, MatchesWholeLabels) {
  struct PatternCase {
    const char* pattern;
    const char* label;
    bool matches;
  } cases[] = {
      {"A*", "AB12", true},       {"A*", "A", true},           {"A*", "ab12", false},     {"*12", "AB12", true},
      {"*12", "AB123", false},    {"A*B*C", "AxxBxxC", true},  {"A*B*C", "AxxBxx", false}, {"AB?", "AB1", true},
      {"AB?", "AB12", false},     {"??", "A", false},          {"A/B*", "A/B12", true},   {"*/*", "06AQ/1", true},
      {"[AB]12", "B12", true},    {"[AB]12", "C12", false},    {"[!AB]12", "C12", true},  {"[^AB]12", "A12", false},
      {"[0-9][0-9]*", "06MT", true}, {"[0-9][0-9]*", "M06", false}, {"[]]x", "]x", true}, {"A[B", "A[B", true},
      {"", "", true},             {"", "A", false},            {"**", "", true},          {"a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(CruisePattern(c.pattern).matches(c.label), c.matches) << c.pattern << " ~ " << c.label;
}

TEST_F(SelectionTest, PolygonCountsOnlyWhenItsFlagIsOne) {
  // A square around (10, 5), closed.
  const float lon[] = {5, 15, 15, 5, 5};
  const float lat[] = {0, 0, 10, 10, 0};
  // The fifth vertex repeats the first to close the ring, so a square takes five points.
  polygon.count = 5;
  std::copy(std::begin(lon), std::end(lon), polygon.lon);
  std::copy(std::begin(lat), std::end(lat), polygon.lat);
  for (int flag : {0, 2, -1}) {
    criteria.usePolygon = flag;
    // Longitude 100 lies far outside the square, so a pass shows that the polygon was not
    // consulted.
    st.header.lon = 100.0f;
    EXPECT_EQ(test(), 1) << "flag " << flag;
  }
  criteria.usePolygon = 1;
  st.header.lon = 10.0f;
  EXPECT_EQ(test(), 1);
  st.header.lon = 20.0f;
  EXPECT_EQ(test(), 0);
  // On the level of two vertices: the routine nudges vertices of its own copy.
  st.header.lon = 10.0f;
  // Latitude 10 is exactly that of vertices 2 and 3. The result on the edge is not asserted; what
  // matters is that the caller's vertices stay as they were, since later stations are tested
  // against the same polygon.
  st.header.lat = 10.0f;
  test();
  EXPECT_EQ(polygon.lat[2], 10.0f);
  EXPECT_EQ(polygon.lat[3], 10.0f);
}

TEST_F(SelectionTest, OversizePolygonIsCutAndReported) {
  // Collects the prompts raised during the test, so it must exist before the first call to test().
  ScriptedPrompter prompts;
  criteria.usePolygon = 1;
  polygon.count = 5000;
  EXPECT_EQ(test(), 0);
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_NE(prompts.prompts()[0].text.find("5000 points"), std::string::npos);
  // The polygon is still oversize, yet the prompt count stays at 1, so a run over many stations
  // does not repeat the message for each one.
  test();
  EXPECT_EQ(prompts.prompts().size(), 1u) << "reported once";
}

TEST_F(SelectionTest, SelectorCompilesOnceAndMatchesLikeTheSingleTest) {
  std::strcpy(criteria.cruise, "A[BC]*");
  // The selector takes its pattern from the criteria, so the cruise text has to be set before it
  // is built.
  StationSelector selector(criteria, polygon);
  const char* cruises[] = {"AB12", "AC", "AD1", "ab"};
  for (const char* cruise : cruises) {
    std::strcpy(st.header.cruise, cruise);
    // Checks agreement with the single test, not fixed answers: under "A[BC]*" AB12 and AC should
    // match, while AD1 and ab should not.
    EXPECT_EQ(selector.matches(1, st, 1), test()) << cruise;
  }
}

}  // namespace
}  // namespace qel::test
