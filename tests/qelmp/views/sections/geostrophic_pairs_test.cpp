// Geostrophic velocities of station pairs: the thermal-wind shear of two
// water columns of different density against the integral of their
// specific-volume anomalies done independently (Simpson's rule in SI
// units), the components of a due-east pair, the equatorial band, the
// cell areas, the extrapolation warning, the pair label and the weights
// that continue a shallow profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "bromlet/seawater.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/sections/geostrophic_pairs.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/missing_value.h"

namespace qel::test {
namespace {

constexpr double kOmega = 7.2921e-5;      // rad/s, the Earth's rotation
constexpr double kKmPerDegree = 111.19493;  // along a great circle
constexpr int kDepthVar = 1, kTemperatureVar = 2, kSalinityVar = 3, kVariables = 4;

// A water column of one temperature and salinity from the surface to bottom.
StationData column(float lon, float lat, float bottom, float t, float s, float step = 50.0f) {
  StationData d;
  d.lon = lon;
  d.lat = lat;
  d.bottom = bottom;
  for (float z = 0.0f; z <= bottom + 0.01f; z += step) {
    d.depth.push_back(std::min(z, bottom));
    d.temperature.push_back(t);
    d.salinity.push_back(s);
    d.oxygen.push_back(200.0f);
  }
  if (d.depth.back() < bottom) {
    d.depth.push_back(bottom);
    d.temperature.push_back(t);
    d.salinity.push_back(s);
    d.oxygen.push_back(200.0f);
  }
  return d;
}

// Specific-volume anomaly difference of two uniform columns, integrated
// over pressure from the surface, in J/kg (m^2/s^2).
double dynamicDifference(double pressure, const StationData& a, const StationData& b) {
  const auto anomaly = [&](const StationData& s, double p) {
    return bromlet::EOS80(static_cast<float>(p), s.temperature[0], s.salinity[0]) - bromlet::v350p(static_cast<float>(p));
  };
  const int n = 400;  // Simpson intervals
  const double h = pressure / n;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double p = i * h;
    const double weight = i == 0 || i == n ? 1.0 : i % 2 ? 4.0 : 2.0;
    sum += weight * (anomaly(a, p) - anomaly(b, p));
  }
  // cm^3/g * dbar = 1e-3 m^3/kg * 1e4 Pa
  return sum * h / 3.0 * 1.0e-3 * 1.0e4;
}

class GeostrophicPairTest : public WindowDataTest {
 protected:
  PairResult& pair(int a, int b, int referenceVar, float referenceValue, std::string* messages = nullptr) {
    std::string text;
    RStation work;
    MapSettings map;
    map.lonMin = 0.0f;
    map.lonMax = 360.0f;
    calcPairVelocities(collection, work, a, b, kVariables, kDepthVar, kTemperatureVar, kSalinityVar, referenceVar,
                       referenceValue, map, *result, messages ? *messages : text);
    return *result;
  }
  const float* row(int r) { return result->levels.row(r); }
  void relabel(int n, const char* label) {
    StationHeader h;
    int16_t counts[kStationVarSlots] = {};
    ASSERT_EQ(collection.readStationHeader(n, &h, counts), 0);
    setHeaderText(h.station, sizeof h.station, label);
    ASSERT_EQ(collection.writeStationHeader(n, &h, counts), 0);
  }
  std::unique_ptr<PairResult> result = std::make_unique<PairResult>();
};

// Warm light water in the west, cold dense water in the east at 30 N: the
// velocity relative to 1500 m follows the thermal wind of the density
// difference across the pair.
TEST_F(GeostrophicPairTest, ShearOfADensityDifferenceAcrossThePairFollowsTheThermalWind) {
  const StationData west = column(200.0f, 30.0f, 3000.0f, 12.0f, 35.0f);
  const StationData east = column(200.5f, 30.0f, 3000.0f, 4.0f, 34.8f);
  openStations({west, east});
  const PairResult& r = pair(1, 2, kDepthVar, 1500.0f);
  ASSERT_EQ(r.levelCount, 75) << "down to 2997 m, the last level both cover";
  const double f = 2.0 * kOmega * std::sin(30.0 * M_PI / 180.0);
  const double lengthM = 0.5 * std::cos(30.0 * M_PI / 180.0) * kKmPerDegree * 1000.0;
  EXPECT_NEAR(r.distanceKm, lengthM / 1000.0, 0.01);
  EXPECT_NEAR(r.directionDeg, 90.0f, 1e-4f) << "positive velocity runs north";
  const double reference = dynamicDifference(bromlet::calPress(1500.0f, 30.0f), west, east) / (f * lengthM);
  double largest = 0.0;
  for (int j = 0; j < r.levelCount; ++j) {
    const double p = bromlet::calPress(PairDepthLevels[j], 30.0f);
    largest = std::max(largest, std::fabs(dynamicDifference(p, west, east) / (f * lengthM) - reference));
  }
  ASSERT_GT(largest, 0.05) << "a shear of several cm/s";
  for (int j = 0; j < r.levelCount; ++j) {
    SCOPED_TRACE(PairDepthLevels[j]);
    const double p = bromlet::calPress(PairDepthLevels[j], 30.0f);
    const double expected = (dynamicDifference(p, west, east) / (f * lengthM) - reference) * 100.0;  // cm/s
    EXPECT_NEAR(row(kVariables + 1)[j], expected, 0.01 * largest * 100.0);
    // Due north: the north component is the velocity, the east one nothing.
    EXPECT_NEAR(row(kVariables + 2)[j], row(kVariables + 1)[j], 1e-5 * largest * 100.0);
    EXPECT_NEAR(row(kVariables + 3)[j], 0.0f, 1e-5 * largest * 100.0);
  }
  // The mid-point profile: the two columns' mean.
  EXPECT_NEAR(row(kTemperatureVar)[10], 8.0f, 1e-4f);
  EXPECT_NEAR(row(kSalinityVar)[40], 34.9f, 1e-4f);
  EXPECT_FLOAT_EQ(r.header.lon, 200.25f);
  EXPECT_FLOAT_EQ(r.header.deepestDepth, 2997.0f);
  EXPECT_FLOAT_EQ(r.header.bottomDepth, 3007.0f);
}

TEST_F(GeostrophicPairTest, NearTheEquatorThereIsNoVelocityButEveryArea) {
  openStations({column(200.0f, 2.4f, 1000.0f, 12.0f, 35.0f), column(201.0f, 2.4f, 1000.0f, 4.0f, 34.8f)});
  const PairResult& r = pair(1, 2, kDepthVar, 500.0f);
  ASSERT_GT(r.levelCount, 40);
  for (int j = 0; j < r.levelCount; ++j) {
    EXPECT_EQ(row(kVariables + 1)[j], kMiss);
    EXPECT_EQ(row(kVariables + 3)[j], kMiss);
    EXPECT_GT(row(kVariables + 4)[j], 0.0f);
  }
}

// Stations of equal depth: every cell spans the whole width, half a level
// gap above and below each level (one half at the surface and the bottom).
TEST_F(GeostrophicPairTest, StationsOfEqualDepthGiveFullWidthCells) {
  openStations({column(200.0f, 30.0f, 1012.0f, 12.0f, 35.0f), column(200.0f, 31.0f, 1012.0f, 4.0f, 34.8f)});
  const PairResult& r = pair(1, 2, kDepthVar, 500.0f);
  ASSERT_EQ(r.levelCount, 52);
  const float width = r.distanceKm * 0.001f;
  for (int j = 0; j < r.levelCount; ++j) {
    const float above = j > 0 ? (PairDepthLevels[j] - PairDepthLevels[j - 1]) / 2.0f : 0.0f;
    const float below = j < r.levelCount - 1 ? (PairDepthLevels[j + 1] - PairDepthLevels[j]) / 2.0f : 0.0f;
    EXPECT_NEAR(row(kVariables + 4)[j], (above + below) * width, 1e-5f) << j;
  }
}

// The shallower station is continued down to the deeper one; over more
// than min(0.25 (z1 + z2) + 175, 700) m the messages say so.
TEST_F(GeostrophicPairTest, LongExtrapolationsAreReportedWithThePairLabel) {
  struct Case {
    int a, b;
    float deep, shallow;
    const char* warning;
  };
  const Case cases[] = {{1, 2, 4122.0f, 2997.0f,
                         "Warning: pair DEEPST->SHALLO:90\xB0 extrapolating from 2997 m to 4122 m\n"},
                        {3, 4, 1012.0f, 609.0f, ""}};
  openStations({column(200.0f, 30.0f, 4122.0f, 10.0f, 35.0f), column(200.5f, 30.0f, 2997.0f, 10.0f, 35.0f),
                column(200.0f, 30.0f, 1012.0f, 10.0f, 35.0f), column(200.5f, 30.0f, 609.0f, 10.0f, 35.0f)});
  relabel(1, "DEEPSTATION");
  relabel(2, "SHALLOWER");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deep);
    std::string messages;
    const PairResult& r = pair(c.a, c.b, kDepthVar, 500.0f, &messages);
    EXPECT_EQ(messages, c.warning);
    EXPECT_FLOAT_EQ(r.header.deepestDepth, c.deep);
    // The bottom slopes between the stations: the deepest cell is narrower.
    const int last = r.levelCount - 1;
    EXPECT_LT(row(kVariables + 4)[last],
              (PairDepthLevels[last] - PairDepthLevels[last - 1]) / 2.0f * r.distanceKm * 0.001f);
  }
}

TEST_F(GeostrophicPairTest, PairLabelJoinsTheFirstSixCharactersOfEachStation) {
  openStations({column(200.0f, 30.0f, 500.0f, 10.0f, 35.0f), column(200.0f, 31.0f, 500.0f, 9.0f, 35.0f)});
  relabel(1, "ABCDEFGH");
  relabel(2, "7");
  const PairResult& r = pair(1, 2, kDepthVar, 200.0f);
  // B due north of A: the direction of positive velocity is west (180).
  EXPECT_STREQ(r.header.station, "ABCDEF->7:180\xB0");
  EXPECT_STREQ(r.header.cruise, "T1");
}

TEST_F(GeostrophicPairTest, ShallowProfileIsContinuedMostlyFromItsOwnLastLevels) {
  auto deep = std::make_unique<PairLevelTable>(), shallow = std::make_unique<PairLevelTable>();
  deep->fill(kPairTableRows, kMiss);
  shallow->fill(kPairTableRows, kMiss);
  for (int j = 0; j < kPairLevels; ++j) {
    deep->row(1)[j] = PairDepthLevels[j];
    deep->row(2)[j] = 20.0f;
  }
  for (int j = 0; j <= 10; ++j) {
    shallow->row(1)[j] = PairDepthLevels[j];
    shallow->row(2)[j] = 10.0f;
  }
  extrapolateShallowProfile(*deep, 20, *shallow, 10, 2, 1);
  // Levels 9 and 10 weigh 25 each; the deep values at most 1 / 2.04 each.
  for (int j = 11; j <= 20; ++j) {
    double sum = 0.0, weights = 0.0;
    const double step = PairDepthLevels[11] - PairDepthLevels[10];
    for (int i = 9; i <= 20; ++i) {
      const double d = std::max((PairDepthLevels[i] - PairDepthLevels[j]) / step, 0.2);
      if (i <= 10) {
        sum += 10.0 / (d * d);
        weights += 1.0 / (d * d);
      }
      sum += 20.0 / (d * d + 2.0);
      weights += 1.0 / (d * d + 2.0);
    }
    EXPECT_NEAR(shallow->row(2)[j], sum / weights, 1e-4) << j;
    EXPECT_LT(shallow->row(2)[j], 11.1f) << j;
  }
  EXPECT_EQ(shallow->row(2)[21], kMiss) << "nothing below the deep station's last level";
}

}  // namespace
}  // namespace qel::test
