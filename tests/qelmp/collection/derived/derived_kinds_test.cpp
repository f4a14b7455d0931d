// Derived kinds from outside tables and the station header: tracer
// saturations, the carbonate system, header values, patches, differences
// from a reference field and dates of time variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bromlet/dates.h"
#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/time_conversions.h"
#include "qelmp/common/run_status.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/collection/derived/derived_fixture.h"
#include "tests/support/missing_value.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

using K = DerivedKind;

class TracerTest : public DerivedTest {
 protected:
  TracerTest() {
    AtmHistory& h = writableVariables(c).derived.atmHistories[0];  // CFC-11
    h.count = 2;
    h.year[0] = 1990.0f, h.north[0] = 260.0f, h.south[0] = 250.0f;
    h.year[1] = 2000.0f, h.north[1] = 270.0f, h.south[1] = 262.0f;
  }
  // The station's date as the tracer kinds take it: 14 July 1998.
  static constexpr float kDate = 1998.0f + 6 * 0.083333336f + 14 * 0.002739726f;
  static float northern() { return 260.0f + (kDate - 1990.0f) * 1.0f; }
  static float southern() { return 250.0f + (kDate - 1990.0f) * 1.2f; }
  // Warner and Weiss (1985): F of CFC-11 at S 35, T 10 degC is 1.457e-2
  // mol/kg/atm, so water in equilibrium with a ppt holds 0.01457 a pmol/kg.
  static constexpr double kF = 1.457e-2;
};

TEST_F(TracerTest, SaturationAndPartialPressureAgainstThePublishedSolubility) {
  const float a = (northern() + southern()) / 2.0f;  // at the equator, the mean of both hemispheres
  const float equilibrium = static_cast<float>(kF * a);
  fill({{0, 0, 0, 0}, {10, 10, 10, 10}, {35, 35, 35, 35}, {equilibrium, equilibrium / 2, 100.5f, kMiss}, {0, 0, 0, 0}});
  st.header.lat = 0.0f;
  const int saturation = addDerived(K::Cfc11Saturation, {1, 2, 3, 4});
  const int partial = addDerived(K::PartialPressureCfc11, {1, 2, 3, 4});
  compute();
  EXPECT_NEAR(st.getValue(saturation, 0, kMiss), 100.0, 0.05);
  EXPECT_NEAR(st.getValue(saturation, 1, kMiss), 50.0, 0.05);
  EXPECT_EQ(st.getValue(saturation, 2, 0), kMiss) << "concentration above 100";
  EXPECT_EQ(st.count[saturation], 2);
  EXPECT_NEAR(st.getValue(partial, 0, kMiss), a, 0.05 * a / 100);
  EXPECT_NEAR(st.getValue(partial, 1, kMiss), a / 2, 0.05 * a / 100);
}

TEST_F(TracerTest, TheHemispheresMixBetweenThirtySouthAndThirtyNorth) {
  struct Case {
    float lat;
    float air;
  } cases[] = {{0.0f, (northern() + southern()) / 2}, {-45.0f, southern()}, {-30.0f, southern()},
               {45.0f, northern()}, {15.0f, 0.25f * southern() + 0.75f * northern()}};
  const int partial = addDerived(K::PartialPressureCfc11, {1, 2, 3, 4});
  for (const Case& k : cases) {
    // A concentration of F pmol/kg is in equilibrium with 1 ppt: the partial
    // pressure is the concentration over F, whatever the air holds; the
    // saturation shows the air: 100 / a percent.
    fill({{0}, {10}, {35}, {static_cast<float>(kF)}, {0}});
    st.header.lat = k.lat;
    writableVariables(c).varCount = partial;
    const int saturation = addDerived(K::Cfc11Saturation, {1, 2, 3, 4});
    compute();
    EXPECT_NEAR(st.getValue(partial, 0, kMiss), 1.0, 1e-3) << k.lat;
    EXPECT_NEAR(st.getValue(saturation, 0, kMiss), 100.0 / k.air, 1e-3 * 100.0 / k.air) << k.lat;
  }
}

TEST_F(TracerTest, ADateOutsideTheHistoryOrAnEmptyHistoryLeavesTheVariableAbsent) {
  const int cfc11 = addDerived(K::Cfc11Saturation, {1, 2, 3, 4});
  const int cfc12 = addDerived(K::Cfc12Saturation, {1, 2, 3, 4});  // its history is empty
  fill({{0}, {10}, {35}, {2}, {0}});
  st.header.year = 1989;
  compute();
  EXPECT_EQ(st.start[cfc11], -1);
  st.header.year = 2001;
  compute();
  EXPECT_EQ(st.start[cfc11], -1);
  st.header.year = 1998;
  compute();
  EXPECT_GE(st.start[cfc11], 0);
  EXPECT_EQ(st.start[cfc12], -1);
}

TEST_F(TracerTest, AnEmptyAtmosphereSaturatesNothing) {
  AtmHistory& h = writableVariables(c).derived.atmHistories[0];
  h.north[0] = h.north[1] = h.south[0] = h.south[1] = 0.0f;
  fill({{0}, {10}, {35}, {2}, {0}});
  const int v = addDerived(K::Cfc11Saturation, {1, 2, 3, 4});
  compute();
  ASSERT_GE(st.start[v], 0);
  EXPECT_EQ(st.getValue(v, 0, 0), kMiss);
  EXPECT_EQ(st.count[v], 0);
}

TEST_F(DerivedTest, CarbonateKindsPickOneSpeciesOfOneBalance) {
  // TCO2 2100 umol/kg, TALK 2350 uequ/kg; the third sample's TALK is out of range.
  fill({{0, 100, 200}, {15, 12, 10}, {35, 35, 35}, {2100, 2150, 2200}, {2350, 2360, 6000}});
  int kinds[5];
  for (int k = 0; k < 5; ++k) kinds[k] = addDerived(static_cast<K>(19 + k), {1, 2, 3, 4, 5});
  compute();
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(st.count[kinds[k]], 2) << 19 + k;
    EXPECT_EQ(st.getFlag(kinds[k], 0), 1);
    EXPECT_EQ(st.getValue(kinds[k], 2, 0), kMiss);
  }
  for (int i = 0; i < 2; ++i) {
    const float pH = st.getValue(kinds[0], i, kMiss);
    EXPECT_GT(pH, 7.5f);
    EXPECT_LT(pH, 8.5f);
    // Dissolved CO2, bicarbonate and carbonate make up the total carbon.
    const float sum = st.getValue(kinds[2], i, kMiss) + st.getValue(kinds[3], i, kMiss) + st.getValue(kinds[4], i, kMiss);
    EXPECT_NEAR(sum, i == 0 ? 2100.0f : 2150.0f, 0.5f) << i;
    EXPECT_GT(st.getValue(kinds[1], i, kMiss), 100.0f) << "pCO2 in uatm";
  }
}

TEST_F(DerivedTest, HeaderValuesAreTheSameAtEverySample) {
  fill({{0, 10, 20}, {1, 2, 3}, {3, 4, 5}, {0, 0, 0}, {0, 0, 0}});  // 14 July 1998 9:30, 330 E 45 N
  const int time = addDerived(K::HeaderDecimalYear, {});
  const int day = addDerived(K::HeaderDayOfYear, {});
  const int lon = addDerived(K::Longitude, {});
  const int lat = addDerived(K::Latitude, {});
  const int number = addDerived(K::StationNumber, {});
  const int cruise = addDerived(K::CruiseNumber, {});
  c.cruises.resize(3);
  std::strcpy(c.cruises[0].label, "OTHER");
  std::strcpy(c.cruises[1].label, "CRUISE");
  std::strcpy(c.cruises[2].label, "CRUISE");
  compute();
  const double decimal = bromlet::GetDecimalTime(7, 14, 1998, 9, 30);
  EXPECT_NEAR(decimal, 1998.0 + (194 + 9.5 / 24) / 365, 1e-3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(st.getValue(time, i, kMiss), static_cast<float>(decimal));
    EXPECT_EQ(st.getValue(day, i, kMiss), 195.0f);
    EXPECT_EQ(st.getValue(lon, i, kMiss), -30.0f) << "western bound below 0: east of 180 shifted";
    EXPECT_EQ(st.getValue(lat, i, kMiss), 45.0f);
    EXPECT_EQ(st.getValue(number, i, kMiss), 17.0f);
    EXPECT_EQ(st.getValue(cruise, i, kMiss), 2.0f) << "first matching inventory record, 1-based";
    EXPECT_EQ(st.getFlag(time, i), 0);
  }
  for (int v : {time, day, lon, lat, number, cruise}) EXPECT_EQ(st.count[v], 3) << v;

  RecordingViews views;
  views.domain = {0.0f, 360.0f, -90.0f, 90.0f};
  c.setViews(&views);
  std::strcpy(st.header.station, "A7");
  std::strcpy(st.header.cruise, "NONE");
  compute();
  c.setViews(nullptr);
  EXPECT_EQ(st.getValue(lon, 0, kMiss), 330.0f);
  EXPECT_EQ(st.getValue(number, 0, 0), kMiss) << "a label that is no number";
  EXPECT_EQ(st.getValue(cruise, 0, 0), kMiss) << "a cruise in no inventory record";
  EXPECT_EQ(st.count[number], 3);
  EXPECT_EQ(st.count[cruise], 3);
}

TEST_F(DerivedTest, PatchesNumberTheLastPolygonHoldingEachSample) {
  // Variable 2 against variable 3; patch 1 the square 0..10, patch 2 the
  // square 5..15, patch 3 invalid.
  fill({{0, 1, 2, 3, 4}, {2, 7, 12, 20, kMiss}, {2, 7, 12, 20, 7}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
  auto square = [](PatchDefinition& p, float lo, float hi) {
    const float xs[] = {lo, hi, hi, lo, lo}, ys[] = {lo, lo, hi, hi, lo};
    p.valid = 1;
    p.xVar = 2;
    p.yVar = 3;
    p.pointCount = 5;
    std::copy(xs, xs + 5, p.x);
    std::copy(ys, ys + 5, p.y);
  };
  square(c.patches.entries[0], 0, 10);
  square(c.patches.entries[1], 5, 15);
  square(c.patches.entries[2], 0, 100);
  c.patches.entries[2].valid = 0;
  const int v = addDerived(K::Patches, {}, 0.0f, 3);
  compute();
  EXPECT_EQ(values(v), (std::vector<float>{1, 2, 2, kMiss, kMiss}));
  EXPECT_EQ(flags(v), (std::vector<uint8_t>{1, 1, 1, 8, 8}));
  EXPECT_EQ(st.count[v], 3);
  // No patch applies: still present, with missing values only.
  writableVariables(c).vars[v].param = 0;
  compute();
  ASSERT_GE(st.start[v], 0);
  EXPECT_EQ(values(v), std::vector<float>(5, kMiss));
  EXPECT_EQ(st.count[v], 0);
}

// A reference field over 0..10 x 0..10 whose data points sit on whole
// numbers; its estimate is x + y with an error that grows away from the middle.
class PlaneField : public ReferenceField {
 public:
  void extents(float& x0, float& x1, float& y0, float& y1) const override {
    x0 = 10, x1 = 0, y0 = 0, y1 = 10;  // either order
  }
  bool findVeryClosePoint(float x, float y, float dx, float dy, float& value) override {
    if (std::fabs(x - std::round(x)) > dx || std::fabs(y - std::round(y)) > dy) return false;
    value = 100.0f;
    return true;
  }
  bool estimateValue(float x, float y, float, float& value, float& error) override {
    value = x + y;
    error = std::fabs(x - 5.0f);
    return true;
  }
};

TEST_F(DerivedTest, DifferenceFromAReferenceField) {
  fill({{0, 1, 2, 3, 4, 5}, {3, 4.5f, 8.5f, 11, 4.5f, 3}, {3, 4.5f, 0.5f, 3, 4.5f, 3.5f},
        {150, 50, 20, 20, kMiss, 20}, {0, 0, 0, 0, 0, 0}},
       {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 4, 0, 0, 8, 0}, {0, 0, 0, 0, 0, 0}});
  const int v = addDerived(K::DifferenceFromReference, {2, 3, 4}, 0.0f, 1);
  compute();
  EXPECT_EQ(st.start[v], -1) << "no field in the slot";

  writableVariables(c).derived.referenceFields[1] = std::make_unique<PlaneField>();
  compute();
  // 1: a data point; 2: estimated, error 0.5; 3: error 3.5 is too large;
  // 4: outside the field; 5: value missing; 6: estimated.
  EXPECT_EQ(values(v), (std::vector<float>{50, 41, kMiss, kMiss, kMiss, 13.5f}));
  EXPECT_EQ(flags(v), (std::vector<uint8_t>{1, 4, 0, 0, 8, 0})) << "the compared value's flags";
  EXPECT_EQ(st.count[v], 3);

  host->runStatus().setViewMode(3);  // SURFACE
  compute();
  EXPECT_EQ(st.start[v], -1);
}

TEST_F(DerivedTest, DatesOfATimeVariable) {
  // Variable 5 holds days since 1 January 2000 (unit code 31).
  fill({{0, 1, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, kMiss, 59.0f}},
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 4}});
  const int year = addDerived(K::TimeDecimalYear, {5}, 0.0f, 31);
  const int day = addDerived(K::TimeDayOfYear, {5}, 0.0f, 31);
  for (int v : {year, day}) {
    ReferenceDate& ref = writableVariables(c).derived.timeReferences[static_cast<size_t>(v)];
    ref.year = 2000;
    ref.month = 1;
    ref.day = 1;
    ref.instant = bromlet::GregorianDay(1, 1, 2000);
  }
  compute();
  EXPECT_EQ(values(day), (std::vector<float>{1, kMiss, 60}));
  EXPECT_FLOAT_EQ(st.getValue(year, 0, kMiss), static_cast<float>(bromlet::GetDecimalTime(1, 1, 2000, 12, 0)));
  EXPECT_EQ(flags(day)[2], 4) << "the time value's flag";
  EXPECT_EQ(st.count[year], 3) << "every sample counts";
}

}  // namespace
}  // namespace qel::test
