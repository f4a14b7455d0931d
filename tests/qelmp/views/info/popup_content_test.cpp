// What the popup window shows: the cruise of an inventory line, the
// selection criteria, the values of a sample and the value text of one
// variable.
#include "qelmp/collection/station_cursor.h"
#include "qelmp/views/info/popup_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// The popup's builders return lists of label and value rows, and the tests look values up here by
// label, so that row order matters only where a test indexes rows itself. The first row with the
// label counts. A label that is not there gives "(none)", which keeps a missing row apart from one
// whose value is empty, as with a validation that is switched off.
std::string valueOf(const std::vector<PopupRow>& rows, const std::string& label) {
  for (const PopupRow& row : rows)
    if (row.label == label) return row.value;
  return "(none)";
}

TEST(PopupContent, CruiseRowsComeFromTheInventoryLine) {
  const auto rows =
      cruiseInfoRows("A24\tB\t(1:120)\t(-40:-10)\t(20:35)\t(07/14/1998:08/ 2/1998)\t(3:122)\t120\t0  5  ");
  EXPECT_EQ(valueOf(rows, "Label:"), "A24");
  EXPECT_EQ(valueOf(rows, "# Stations:"), "120");
  EXPECT_EQ(valueOf(rows, "Type:"), "B");
  EXPECT_EQ(valueOf(rows, "Station IDs:"), "1 - 120");
  EXPECT_EQ(valueOf(rows, "Internal #s:"), "3 - 122");
  EXPECT_EQ(valueOf(rows, "Region:"), "-40:-10 20:35");
  // Months are turned into names, and the blank that pads the day in "08/ 2" is dropped.
  EXPECT_EQ(valueOf(rows, "Time:"), "Jul/14/1998 - Aug/2/1998");
  // The fields behind the station count add no rows of their own.
  EXPECT_EQ(rows.size(), 7u);
}

// A collection of three variables and one station with three samples, the cursor on the middle
// one. Variables are numbered from 1, so vars[0] is left alone. The tests move the cursor or
// change the selection and build the rows again, since nothing is kept between calls.
class PopupCollectionTest : public CollectionTest {
 protected:
  void SetUp() override {
    c.isOpen = 1;
    writableVariables(c).storedVarCount = writableVariables(c).varCount = 3;
    c.selection.validCount = 1;
    cursor.index = 1;
    // Samples count from 0, so this is the second one, shown to the user as 2/3.
    cursor.sample = 1;
    setVariableLabel(writableVariables(c).vars[1], "Depth [m]", 6, 0);
    setVariableLabel(writableVariables(c).vars[2], "Temperature [C]", 8, 2);
    setVariableLabel(writableVariables(c).vars[3], "Oxygen [umol/kg]", 8, 1);
    // One inner list for each variable, with values first and quality flags in the same shape
    // after them. The expected rows show what the flags mean: 0 good, 1 unknown, 4 questionable, 8
    // bad.
    fillStation(s, "A24", "5", "B", 330.0f, -20.0f, {{10.0f, 20.0f, 30.0f}, {5.12345f, 4.5f, kMiss}, {200.0f, 210.0f, 220.0f}},
                {{0, 0, 0}, {0, 4, 0}, {1, 8, 0}});
  }
  RCollection c{*host, host->currentStation()};
  RStation s;
  StationCursor cursor;
  IsoSurfaceValues surfaces;
};

TEST_F(PopupCollectionTest, SampleRowsAreColouredByTheirFlags) {
  EXPECT_EQ(sampleHeading(s, cursor, kViewStation), "Data for level: 2/3");
  const auto rows = sampleRows(c.selection, c.variables(), surfaces, s, cursor, kViewStation);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].label, "Depth [m]:");
  EXPECT_EQ(rows[0].value, "20");
  EXPECT_EQ(rows[0].colour, 2) << "good";
  EXPECT_EQ(rows[1].value, "4.5");
  EXPECT_EQ(rows[1].colour, 5) << "questionable";
  EXPECT_EQ(rows[2].value, "210");
  EXPECT_EQ(rows[2].colour, 4) << "bad";
  cursor.sample = 0;
  EXPECT_EQ(sampleRows(c.selection, c.variables(), surfaces, s, cursor, kViewStation)[2].colour, 0) << "unknown";
  cursor.sample = 2;
  // A missing value keeps its row and only empties the text, so rows still match variables by
  // position.
  EXPECT_EQ(sampleRows(c.selection, c.variables(), surfaces, s, cursor, kViewStation)[1].value, "") << "missing";
}

TEST_F(PopupCollectionTest, ValueTextsNameVariableValueAndQuality) {
  EXPECT_EQ(formatValueText(c.selection, c.variables(), surfaces, s, cursor, 2, kViewStation, 255),
            "2: Temperature [C]= 4.5    QF= questionable");
  EXPECT_EQ(formatValueText(c.selection, c.variables(), surfaces, s, cursor, 3, kViewStation, 255),
            "3: Oxygen [umol/kg]= 210    QF= bad");
  cursor.sample = 2;
  EXPECT_EQ(formatValueText(c.selection, c.variables(), surfaces, s, cursor, 2, kViewStation, 255),
            "2: Temperature [C]= no data");
  // The last argument limits the length of the text: six characters leave "2: Tem".
  EXPECT_EQ(formatValueText(c.selection, c.variables(), surfaces, s, cursor, 2, kViewStation, 6), "2: Tem");
  writableVariables(c).isoVarCount = 5;
  // In the surface view the number passed in picks an entry of isoVars, not a variable. Here 4 is
  // the surface entry, and the count must be 5 for it to be in range; its value is read from
  // surfaces.values at the same index.
  writableVariables(c).isoVars[4].variable = 2;
  std::strcpy(writableVariables(c).isoVars[4].plainLabel, "Temperature at 27.5");
  surfaces.values.assign(5, 0.0f);
  surfaces.values[4] = 314.159f;
  surfaces.valid = true;
  EXPECT_EQ(formatValueText(c.selection, c.variables(), surfaces, s, cursor, 4, kViewSurface, 255),
            "Temperature at 27.5: 314.16");
  // The missing value marker in the surface values gives "no data", just as a missing sample does
  // in the station view.
  surfaces.values[4] = bromlet::xmiss;
  EXPECT_EQ(formatValueText(c.selection, c.variables(), surfaces, s, cursor, 4, kViewSurface, 255),
            "Temperature at 27.5: no data");
}

TEST_F(PopupCollectionTest, CriteriaRowsShowTheSelection) {
  SelectionCriteria& k = c.selection.criteria;
  std::strcpy(k.cruise, "A2*");
  std::strcpy(k.type, "B");
  std::strcpy(k.labelFrom, "1");
  std::strcpy(k.labelTo, "99");
  k.numberMin = 1;
  k.numberMax = 500;
  // One character for each month without a terminating zero, hence memcpy with 12. The plus signs
  // at places 0 and 3 show as J and A.
  std::memcpy(k.months, "+--+--------", 12);
  // These flags count from 0 while variables count from 1, so places 1 and 2 require variables 2
  // and 3.
  k.requiredFlags[1] = '+';
  k.requiredFlags[2] = '+';
  k.validateVar = 2;
  k.validateMin = -2.0f;
  k.validateMax = 30.0f;
  // The limit is the worst flag still accepted: 4 lets good, unknown and questionable through, and
  // 8 below adds bad, which is shown as "all".
  k.qualityLimit = 4;
  // These longitudes are printed as -40 and -10, but lie 0.04 degrees off the map's, enough for
  // the domain to be written out in numbers.
  k.lonMin = -40.04f, k.lonMax = -10.04f, k.latMin = 20.0f, k.latMax = 35.0f;
  MapDomain map;
  map.lonMin = -40.0f, map.lonMax = -10.0f, map.latMin = 20.0f, map.latMax = 35.0f;
  auto rows = selectionCriteriaRows(c.selection, c.variables(), map);
  EXPECT_EQ(valueOf(rows, "Cruise label:"), "A2*");
  EXPECT_EQ(valueOf(rows, "Station label:"), "1 - 99");
  EXPECT_EQ(valueOf(rows, "Internal no.:"), "1 - 500");
  EXPECT_EQ(valueOf(rows, "Month:"), "[ J     A                 ]");
  EXPECT_EQ(valueOf(rows, "Domain:"), "[-40/20 - -10/35]");
  EXPECT_EQ(valueOf(rows, "Required variables:"), "2 3 ");
  EXPECT_EQ(valueOf(rows, "Validate variable:"), "2 [-2 - 30]");
  EXPECT_EQ(valueOf(rows, "Data quality filter:"), "good/unkn/quest");
  // A difference of 0.00005 degrees counts as equal, so the domain is recognised as that of the
  // map.
  k.lonMin = -40.00005f, k.lonMax = -10.0f;
  EXPECT_EQ(valueOf(selectionCriteriaRows(c.selection, c.variables(), map), "Domain:"), "Map Domain");
  // Variable 0 means that no variable is validated; the row stays, with an empty value.
  k.validateVar = 0;
  k.qualityLimit = 8;
  rows = selectionCriteriaRows(c.selection, c.variables(), map);
  EXPECT_EQ(valueOf(rows, "Validate variable:"), "");
  EXPECT_EQ(valueOf(rows, "Data quality filter:"), "all");
}

TEST_F(PopupCollectionTest, AvailabilityCountsSamplesHoldingEachVariable) {
  CRUISEINFO own{}, other{};
  std::strcpy(own.label, "A24");
  // The first variable's count serves as the total of samples: 40 for this cruise, and 40 + 60 =
  // 100 for the whole selection.
  own.valueCounts[1] = 40, own.valueCounts[2] = 30, own.valueCounts[3] = 0;
  std::strcpy(other.label, "K1");
  other.valueCounts[1] = 60, other.valueCounts[2] = 0, other.valueCounts[3] = 15;
  // The station's own cruise A24 is put second, so it has to be found by its label and not by its
  // place.
  c.selection.validCruises = {other, own};
  // Oxygen now counts one value in three samples, which gives 33. Percentages are cut, not
  // rounded, as the 66 for two of three shows.
  s.count[3] = 1;
  const auto rows = availabilityRows(c.selection, c.variables(), s);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].label, "Temperature [C]");
  EXPECT_EQ(rows[1].station, "66");   // 2 of 3 samples
  EXPECT_EQ(rows[1].cruise, "75");    // 30 of 40
  EXPECT_EQ(rows[1].selected, "30");  // 30 of 100
  EXPECT_EQ(rows[2].station, "33");
  EXPECT_EQ(rows[2].cruise, "-");
  EXPECT_EQ(rows[2].selected, "15");
  c.selection.validCount = 0;
  EXPECT_EQ(availabilityRows(c.selection, c.variables(), s)[1].station, "") << "no selected stations: no columns";
}

}  // namespace
}  // namespace qel::test
