// The lines of the station text strip built from a collection in memory.
#include "qelmp/collection/station_cursor.h"
#include "qelmp/views/info/strip_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/model/view_model.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Builds the text strip for one station held in memory and compares its three lines, character
// positions and fields with literal text. SetUp fills the collection, the station and the cursor,
// each test changes the one or two settings it is about, and build() runs buildStripText on the
// result. The cursor is shared in both directions: the builder reads the station index and sample
// from it and writes a corrected sample back. The last test needs none of this and calls the
// number formatter directly.
class StripTextTest : public CollectionTest {
 protected:
  void SetUp() override {
    // The iso-surface table is the program's, whatever ran before.
    resetViewModel();
    // Three of the five stations are selected. The cursor's index counts from 1 within those
    // three, while its sample counts from 0.
    c.isOpen = 1;
    c.stationCount = 5;
    c.selection.validCount = 3;
    cursor.index = 2;
    cursor.sample = 0;
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 3;
    // The two numbers are field width and decimals. Widths 6, 10 and 8 after the 4 columns of the
    // sample number give the end columns 10, 20 and 28 expected below.
    setVariableLabel(writableVariables(c).vars[1], "Depth [m]", 6, 0);
    setVariableLabel(writableVariables(c).vars[2], "Temperature [C]", 10, 0);
    setVariableLabel(writableVariables(c).vars[3], "Oxygen [umol/kg]", 8, 1);
    // Values are given for variables 1 and 2 only, two samples each, so variable 3 has a label but
    // no data at this station.
    fillStation(s, "A24", "117", "B", 350.0f, -12.5f, {{10.0f, 20.0f}, {12.7f, 11.2f}});
    s.number = 42;
    s.header.year = 1998;
    s.header.month = 7;
    s.header.day = 4;
    s.header.hour = 9;
    s.header.minute = 5;
    s.header.deepestDepth = 20.0f;
    s.header.bottomDepth = 3100.6f;
  }
  StripText build(int mode = kViewStation, StripDomain domain = {}) {
    StripText t;
    EXPECT_TRUE(buildStripText(t, c, surfaces, s, cursor, mode, domain));
    return t;
  }

  RCollection c{*host, host->currentStation()};
  RStation s;
  StationCursor cursor;
  IsoSurfaceValues surfaces;
};

TEST_F(StripTextTest, LineOneDescribesTheStation) {
  const StripText t = build(kViewStation, {-30.0f, 30.0f});
  // The 3 in the brackets is the selected count, not the cursor's index 2. On a -30..30 domain 350
  // E reads 10 W, and the bottom depth 3100.6 loses its fraction instead of rounding to 3101.
  EXPECT_EQ(t.line1, "[3/5]  42: A24 117 B  Jul/4/1998  09:05  10\xB0W/12.5\xB0S  20m/3100m  2");
  EXPECT_EQ(t.headerEnd, 4);
  EXPECT_EQ(t.line1.substr(t.cruiseStart, t.cruiseEnd - t.cruiseStart), "A24");
  EXPECT_EQ(t.line1.substr(t.stationStart, t.stationEnd - t.stationStart), "117");
  // 0 and 13 lie just outside the valid months on either side.
  for (int month : {0, 13}) {
    s.header.month = static_cast<int16_t>(month);
    EXPECT_NE(build().line1.find("  inv/4/1998  "), std::string::npos) << month;
  }
}

TEST_F(StripTextTest, EmptyAndUnselectedCollectionsSaySo) {
  // With index -1 the bracket shows 0 although validCount is still 3.
  cursor.index = -1;
  StripText t = build();
  EXPECT_EQ(t.line1, "[0/5]  No Station Satisfies Selection Criteria!");
  EXPECT_EQ(t.headerEnd, 4);
  c.stationCount = 0;
  t = build();
  EXPECT_EQ(t.line1, "[0/0]  Collection is Empty!");
  EXPECT_TRUE(t.line2.empty());
  // Both values lie just outside 1..3. stationCount is still 0 here, yet no message appears: the
  // messages belong to index -1.
  for (int k : {0, 4}) {
    cursor.index = k;
    t = build();
    EXPECT_TRUE(t.line1.empty() && t.line2.empty() && t.line3.empty()) << k;
  }
  c.isOpen = 0;
  // Called directly because build() expects success.
  EXPECT_FALSE(buildStripText(t, c, surfaces, s, cursor, kViewStation, {}));
}

// Names right-aligned over values of their decimals; a variable the station
// lacks is blank on both lines but keeps its field.
TEST_F(StripTextTest, FieldsShowNamesOverValues) {
  const StripText t = build();
  // Names are cut to the field width less 2: Depth in 6 columns becomes Dept, Temperature in 10
  // becomes Temperat.
  EXPECT_EQ(t.line2, "   #  Dept  Temperat        ") << "two columns kept free";
  EXPECT_EQ(t.line3, "   1    10        13        ");
  ASSERT_EQ(t.fields.size(), 4u);
  EXPECT_EQ(t.fields[0].endColumn, 4);
  EXPECT_EQ(t.fields[1].endColumn, 10);
  EXPECT_EQ(t.fields[2].endColumn, 20);
  EXPECT_EQ(t.fields[3].endColumn, 28);
  EXPECT_EQ(t.fields[3].variable, 3);
  // In display order: position 1 first.
  writableVariables(c).vars[1].position = 2;
  writableVariables(c).vars[2].position = 1;
  writableVariables(c).vars[3].position = 3;
  EXPECT_EQ(build().line2, "   #  Temperat  Dept        ");
}

TEST_F(StripTextTest, TheSampleStaysWithinTheStationAndBadValuesAreBlank) {
  cursor.sample = 7;
  StripText t = build();
  // Sample 7 is pulled back to 1, the last of two counted from 0, and the strip shows it as 2.
  EXPECT_EQ(cursor.sample, 1);
  EXPECT_EQ(t.line3, "   2    20        11        ");
  // Flags of all variables share one array, so variable 2's second sample sits at its start plus
  // 1. Depth keeps its value because its own flag is untouched.
  s.flags[static_cast<size_t>(s.start[2] + 1)] = 4;  // questionable, above the limit 1
  c.selection.criteria.qualityLimit = 1;
  EXPECT_EQ(build().line3, "   2    20                  ");
}

TEST_F(StripTextTest, SurfaceLinesShowTheIsoSurfaceValues) {
  writableVariables(c).isoVarCount = 5;
  writableVariables(c).isoVars[4].variable = 2;
  // Five iso-surface variables by three selected stations, with the stations of one variable side
  // by side.
  surfaces.values.assign(5 * 3, 0.0f);
  surfaces.values[4 * 3 + 1] = 8.4f;  // iso-surface 4 at the current station (2 of 3)
  EXPECT_TRUE(build(kViewSurface).line2.empty()) << "no table yet";
  surfaces.valid = true;
  const StripText t = build(kViewSurface);
  EXPECT_EQ(t.line2, "      Temperat");
  EXPECT_EQ(t.line3, "surf         8");
  ASSERT_EQ(t.fields.size(), 2u);
  // The field carries the iso-surface index 4, not variable 2, from which it takes name, width and
  // decimals.
  EXPECT_EQ(t.fields[1].variable, 4);
}

TEST_F(StripTextTest, ValueFieldsKeepTheirWidth) {
  const struct {
    float value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {10.0f, 6, 0, "    10"},   {12.7f, 4, 0, "  13"},     {16.0f, 7, 2, "  16.00"},
      {-1.25f, 7, 3, " -1.250"},  {12345.0f, 3, 0, "345"},   {3.5f, 20, 1, "                 3.5"},
      {0.123456f, 9, 6, " 0.123456"}, {8.78f, 5, 1, "  8.8"},   {14.456f, 6, 2, " 14.46"},
      {-0.25f, 5, 1, " -0.3"},
  };
  // A number too long for its field loses leading digits, so 12345 in 3 columns gives 345. Halves
  // round away from zero: -0.25 with one decimal gives -0.3.
  for (const auto& k : cases)
    EXPECT_EQ(stripValueField(k.value, k.width, k.decimals), k.text) << k.value << " " << k.width << " " << k.decimals;
}

}  // namespace
}  // namespace qel::test
