// The selection criteria record: layout, defaults and the relax steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "bromlet/byteorder.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/selection_criteria.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

using bromlet::ByteOrder;

TEST_F(CollectionTest, ResetGivesTheDefaults) {
  // The views are declared before the collection that gets a pointer to them, so they outlive it.
  RecordingViews views;
  views.domain = {-70.0f, 30.0f, -60.0f, 10.0f};
  RCollection c(*host, host->currentStation());
  c.setViews(&views);
  writableVariables(c).storedVarCount = 5;
  SelectionCriteria s;
  // Filling the reserved bytes with 7 first makes the later check for 0 prove that the reset
  // clears them.
  std::memset(&s.reserved, 7, sizeof s.reserved);
  c.resetSelectionCriteria(s);
  EXPECT_STREQ(s.cruise, "*");
  EXPECT_STREQ(s.type, "*");
  EXPECT_STREQ(s.labelFrom, "0");
  EXPECT_STREQ(s.labelTo, "zzzzzzzzzzzzzzzzzzzz");
  EXPECT_EQ(s.numberMin, 1);
  EXPECT_EQ(s.numberMax, 99999999);
  EXPECT_EQ(s.dayMin, 1);
  EXPECT_EQ(s.dayMax, 31);
  EXPECT_EQ(s.yearMin, -9999999);
  EXPECT_EQ(s.yearMax, 9999999);
  EXPECT_EQ(s.qualityLimit, 1);
  EXPECT_EQ(s.validateVar, 0);
  EXPECT_EQ(s.bottomDepthMin, -9999999);
  EXPECT_EQ(s.deepestDepthMax, 9999999);
  EXPECT_STREQ(s.months, "++++++++++++");
  // One blank for each stored variable, five here; a '+' would mark a variable as required.
  EXPECT_STREQ(s.requiredFlags, "     ");
  EXPECT_EQ(s.requiredCount, 0);
  // Both change flags are raised, so a reset counts as a change at the station level and at the
  // sample level.
  EXPECT_EQ(s.stationCriteriaChanged, 1);
  EXPECT_EQ(s.sampleCriteriaChanged, 1);
  EXPECT_EQ(s.lonMin, -70.0f);
  EXPECT_EQ(s.lonMax, 30.0f);
  EXPECT_EQ(s.latMin, -60.0f);
  EXPECT_EQ(s.latMax, 10.0f);
  EXPECT_EQ(s.usePolygon, 0);
  // The numbers agree with the label range: "0" reads as 0, and the row of z, which has no leading
  // number, as -1.
  EXPECT_EQ(s.labelNumberFrom, 0);
  EXPECT_EQ(s.labelNumberTo, -1);
  EXPECT_EQ(s.reserved[31], 0);

  RCollection plain(*host, host->currentStation());
  // The same record is reset again, so the map limits taken from the views have to be overwritten
  // and cannot linger.
  plain.resetSelectionCriteria(s);
  EXPECT_EQ(s.lonMin, -180.0f) << "without views the default map domain";
  EXPECT_EQ(s.latMax, 90.0f);
}

TEST_F(CollectionTest, CriteriaRecordHasTheStoredOffsetsInEitherByteOrder) {
  RCollection c(*host, host->currentStation());
  writableVariables(c).storedVarCount = 3;
  SelectionCriteria s;
  c.resetSelectionCriteria(s);
  s.requiredVars[0] = 2;
  // The first and last of the 50 entries are set to pin both ends of the array: 188 + 49 * 4 =
  // 384, with requiredCount right after it at 388.
  s.requiredVars[49] = 3;
  s.requiredCount = 2;
  s.validateMax = 9999.0f;
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    unsigned char bytes[kSelectionCriteriaSize + 1];
    bytes[kSelectionCriteriaSize] = 0xEE;
    encodeSelectionCriteria(s, bytes, order);
    EXPECT_EQ(bytes[kSelectionCriteriaSize], 0xEE);
    EXPECT_STREQ(reinterpret_cast<char*>(bytes + 23), "0");
    EXPECT_STREQ(reinterpret_cast<char*>(bytes + 44), "zzzzzzzzzzzzzzzzzzzz");
    // The label texts end at 65 and the first integer starts at 68. The buffer is not cleared
    // beforehand, so the encoder has to write these three zeros itself.
    EXPECT_EQ(bytes[65] | bytes[66] | bytes[67], 0) << "alignment bytes";
    EXPECT_STREQ(reinterpret_cast<char*>(bytes + 124), "++++++++++++");
    // Three stored variables give three blanks, followed by the terminating zero.
    EXPECT_STREQ(reinterpret_cast<char*>(bytes + 137), "   ");
    bromlet::RecordReader r(bytes, kSelectionCriteriaSize, order);
    EXPECT_EQ(r.i32(68), 1);
    EXPECT_EQ(r.i32(72), 99999999);
    EXPECT_EQ(r.i32(84), -9999999);
    EXPECT_EQ(r.i32(92), 1);
    EXPECT_EQ(r.f32(104), 9999.0f);
    EXPECT_EQ(r.i32(108), -9999999);
    EXPECT_EQ(r.i32(120), 9999999);
    EXPECT_EQ(r.i32(188), 2);
    EXPECT_EQ(r.i32(384), 3);
    EXPECT_EQ(r.i32(388), 2);
    EXPECT_EQ(r.i32(392), 1);
    // No views are set on this collection, so the record holds the limits of the default map
    // domain.
    EXPECT_EQ(r.f32(400), -180.0f);
    EXPECT_EQ(r.f32(412), 90.0f);
    EXPECT_EQ(r.i32(420), 0);
    EXPECT_EQ(r.i32(424), -1);
    const SelectionCriteria back = decodeSelectionCriteria(bytes, order);
    unsigned char again[kSelectionCriteriaSize];
    encodeSelectionCriteria(back, again, order);
    // Comparing whole records also covers the fields and filler bytes that have no check of their
    // own above.
    EXPECT_EQ(std::memcmp(again, bytes, kSelectionCriteriaSize), 0);
  }
}

TEST(SelectionCriteria, SeasonsAndRelaxSteps) {
  SelectionCriteria s;
  const std::pair<Season, const char*> seasons[] = {{Season::Winter, "+++         "},
                                                    {Season::Spring, "   +++      "},
                                                    {Season::Summer, "      +++   "},
                                                    {Season::Fall, "         +++"},
                                                    {Season::All, "++++++++++++"}};
  for (auto [season, mask] : seasons) {
    // The same record is used for every season, so each call has to replace the whole mask: a '+'
    // left over from the season before would fail. The twelve places are the months, so winter is
    // January to March.
    setSeason(s, season);
    EXPECT_STREQ(s.months, mask);
  }
  s.yearMin = -9999999;
  setSeason(s, Season::Winter);
  // Relaxing the date sets the years 1900 to 2100, not the far wider limits a reset gives, and
  // opens all months again.
  relaxDate(s);
  EXPECT_EQ(s.yearMin, 1900);
  EXPECT_EQ(s.yearMax, 2100);
  EXPECT_STREQ(s.months, "++++++++++++");

  std::strcpy(s.requiredFlags, "+ + ");
  s.requiredCount = 2;
  relaxAvailability(s);
  // The text keeps its length of four while each '+' becomes a blank, so it still has one place
  // for each variable.
  EXPECT_STREQ(s.requiredFlags, "    ");
  EXPECT_EQ(s.requiredCount, 0);

  s.qualityLimit = 0;
  s.validateVar = 3;
  s.validateMax = 5.0f;
  relaxSampleSelection(s);
  // Relaxing goes further than a reset, which leaves the limit at 1. At 8, entries with flag 8
  // pass as well.
  EXPECT_EQ(s.qualityLimit, 8);
  EXPECT_EQ(s.validateVar, 0);
  EXPECT_EQ(s.validateMax, 0.0f);

  std::strcpy(s.cruise, "AB*");
  s.numberMax = 7;
  s.bottomDepthMin = 100;
  relaxNames(s);
  EXPECT_STREQ(s.cruise, "*");
  // Names, station numbers and depth limits go back to the same values a reset gives, and the
  // label range is filled in as well.
  EXPECT_EQ(s.numberMax, 99999999);
  EXPECT_EQ(s.bottomDepthMin, -9999999);
  EXPECT_STREQ(s.labelTo, "zzzzzzzzzzzzzzzzzzzz");
}

TEST(SelectionCriteria, ChangesAreSortedIntoStationAndSampleLevel) {
  SelectionCriteria base;
  // Gives the text fields and ranges definite contents before the copies are made, so that a copy
  // differs only by its own change.
  relaxNames(base);
  struct Case {
    const char* what;
    // Lambdas that capture nothing convert to a plain function pointer, so each row can carry its
    // own change.
    void (*change)(SelectionCriteria&);
    bool station, sample;
  } cases[] = {
      {"nothing", [](SelectionCriteria&) {}, false, false},
      {"quality", [](SelectionCriteria& s) { s.qualityLimit = 4; }, false, true},
      {"validation range", [](SelectionCriteria& s) { s.validateMax = 2.0f; }, false, true},
      {"year range", [](SelectionCriteria& s) { s.yearMax = 2000; }, true, false},
      {"cruise", [](SelectionCriteria& s) { s.cruise[0] = 'X'; }, true, false},
      {"box", [](SelectionCriteria& s) { s.latMax = 1.0f; }, true, false},
      {"bottom depth, next to the sample level", [](SelectionCriteria& s) { s.bottomDepthMin = 100; }, true, false},
      {"label number, next to the reserved bytes", [](SelectionCriteria& s) { s.labelNumberTo = 12; }, true, false},
      {"change flags only", [](SelectionCriteria& s) { s.stationCriteriaChanged = s.sampleCriteriaChanged = 1; }, false, false},
      {"reserved bytes", [](SelectionCriteria& s) { s.reserved[3] = 1; }, false, false},
      {"both", [](SelectionCriteria& s) { s.dayMin = 2; s.validateVar = 1; }, true, true},
  };
  for (const Case& c : cases) {
    SelectionCriteria after = base;
    c.change(after);
    // The rows next to a boundary guard the split between the groups: bottomDepthMin directly
    // follows validateMax, yet it belongs to the station level. Differences in the change flags or
    // the reserved bytes count for neither.
    const CriteriaChanges changes = compareCriteria(base, after);
    EXPECT_EQ(changes.station, c.station) << c.what;
    EXPECT_EQ(changes.sample, c.sample) << c.what;
  }
}

TEST(SelectionCriteria, LabelRangeReadsLeadingNumbers) {
  struct Case {
    const char* from;
    const char* to;
    int32_t numberFrom, numberTo;
  } cases[] = {
      {"0", "zzzzzzzzzzzzzzzzzzzz", 0, -1}, {"-5", "20", -5, 20},       {"100a", " 7", 100, 7},
      {"", "abc", -1, -1},                  {"+12", "12.9", 12, 12},    {"99999999999999999999", "-99999999999999999999", INT32_MAX, INT32_MIN},
  };
  for (const Case& c : cases) {
    SelectionCriteria s;
    std::strcpy(s.labelFrom, c.from);
    std::strcpy(s.labelTo, c.to);
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: " 7" gives 7, "100a" gives 100 and "12.9" gives 12. Without a number the result is
    // -1, and one too large for 32 bits is held at the nearest limit.
    parseStationLabelRange(s);
    EXPECT_EQ(s.labelNumberFrom, c.numberFrom) << c.from;
    EXPECT_EQ(s.labelNumberTo, c.numberTo) << c.to;
  }
}

}  // namespace
}  // namespace qel::test
