// Derived kinds of whole profiles: buoyancy frequency, dynamic height,
// vertical derivatives and the vertical integral, and the level scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "bromlet/seawater.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/level_scale.h"
#include "tests/qelmp/collection/derived/derived_fixture.h"
#include "tests/support/missing_value.h"

namespace qel::test {
namespace {

using K = DerivedKind;

TEST(LevelScale, SpansTheRangeAndWidensEachIntervalByTheRatio) {
  float L[kLevelScaleCount];
  makeLevelScale(L, 100.0f, 1100.0f, 1.04f);
  EXPECT_NEAR(L[0], 50.0f, 1e-3);     // minimum - 5 percent of the range
  EXPECT_NEAR(L[61], 1150.0f, 1e-2);  // maximum + 5 percent
  for (int k = 2; k < kLevelScaleCount; ++k)
    EXPECT_NEAR((L[k] - L[k - 1]) / (L[k - 1] - L[k - 2]), 1.04, 1e-3) << k;
  // A range of at most 1 counts as 1.
  makeLevelScale(L, 5.0f, 5.5f, 1.04f);
  EXPECT_NEAR(L[0], 4.95f, 1e-5);
  EXPECT_NEAR(L[61], 6.05f, 1e-5);
}

// A profile from the surface to `deepest` every `step` metres: temperature
// falling linearly from 20 degC at 0.01 degC per metre, salinity 35.
class ProfileTest : public DerivedTest {
 protected:
  void profile(float deepest, float step, const char* type = "C") {
    std::vector<std::vector<float>> columns(5);
    for (float z = 0; z <= deepest + 1e-3f; z += step) {
      columns[0].push_back(z);
      columns[1].push_back(20.0f - 0.01f * z);
      columns[2].push_back(35.0f);
      columns[3].push_back(1.0f);                // a constant
      columns[4].push_back(2.0f + 0.003f * z);  // a straight line
    }
    fill(columns);
    st.header.type[0] = type[0];  // the one-letter kind; the field ends in its zero
  }
};

TEST_F(ProfileTest, TooFewLevelsLeaveEveryProfileKindAbsent) {
  const int kinds[] = {addDerived(K::BuoyancyFrequency, {1, 2, 3}), addDerived(K::DynamicHeight, {1, 2, 3}, 0.0f),
                       addDerived(K::VerticalDerivative, {1, 5}), addDerived(K::SecondVerticalDerivative, {1, 5}),
                       addDerived(K::VerticalIntegral, {1, 4})};
  // Two samples and the surface: 3 levels, one short of the default 4.
  profile(10.0f, 10.0f);
  compute();
  for (int v : kinds) EXPECT_EQ(st.start[v], -1) << c.variables().vars[v].kind;
  // A gap wider than the gap rule (175 m + half the mean depth) fails too.
  fill({{0, 10, 20, 30, 600}, {20, 19, 18, 17, 5}, {35, 35, 35, 35, 35}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}});
  compute();
  for (int v : kinds) EXPECT_EQ(st.start[v], -1) << c.variables().vars[v].kind;
  // Well covered: all present, every sample counted.
  profile(500.0f, 25.0f);
  compute();
  for (int v : kinds) {
    EXPECT_GE(st.start[v], 0) << c.variables().vars[v].kind;
    EXPECT_EQ(st.count[v], st.count[1]) << c.variables().vars[v].kind;
  }
}

// N from the adiabatically levelled difference in specific volume of two
// neighbouring samples, rad/s.
double levelledFrequency(float z1, float t1, float z2, float t2, float s, float lat) {
  const float p1 = static_cast<float>(bromlet::calPress(z1, lat)), p2 = static_cast<float>(bromlet::calPress(z2, lat));
  const float pm = (p1 + p2) / 2;
  const float d = static_cast<float>(bromlet::adtg(pm, (t1 + t2) / 2, s) * 0.001 * (p2 - p1) / 2);
  const double v1 = bromlet::EOS80(pm, t1 + d, s), v2 = bromlet::EOS80(pm, t2 - d, s);
  const double g = bromlet::gravity(lat);
  const double rho = 1000.0 / ((v1 + v2) / 2);  // kg/m3
  const double dvdp = (v2 - v1) * 1.0e-3 / ((p2 - p1) * 1.0e4);  // m3/kg per Pa
  return std::sqrt(-g * g * rho * rho * dvdp);
}

TEST_F(ProfileTest, BuoyancyFrequencyInCyclesPerHourUsesTheFactor573066) {
  profile(200.0f, 10.0f);
  const int v = addDerived(K::BuoyancyFrequency, {1, 2, 3});
  compute();
  ASSERT_GE(st.start[v], 0);
  // At 100 m the samples at 90/100 and 100/110 m bracket the sample; their
  // mean pressures lie close to 100 on either side.
  const float lat = st.header.lat;
  const double upper = levelledFrequency(90, 19.1f, 100, 19.0f, 35, lat);
  const double lower = levelledFrequency(100, 19.0f, 110, 18.9f, 35, lat);
  const double p1 = (bromlet::calPress(90, lat) + bromlet::calPress(100, lat)) / 2;
  const double p2 = (bromlet::calPress(100, lat) + bromlet::calPress(110, lat)) / 2;
  const double n = upper + (lower - upper) * (100.0 - p1) / (p2 - p1);  // at the sample's depth 100
  const double got = st.getValue(v, 10, kMiss);
  EXPECT_NEAR(got / n, 573.066, 573.066 * 2e-5);
  EXPECT_GT(std::fabs(got / n - 3600.0 / (2.0 * M_PI)), 0.05) << "not 3600 / (2 pi)";
  EXPECT_EQ(st.getFlag(v, 10), 1);
}

TEST_F(ProfileTest, BuoyancyFrequencyOfBottleStationsComesFromTheLevelScale) {
  const int v = addDerived(K::BuoyancyFrequency, {1, 2, 3});
  // A kink in the temperature gradient at 300 m.
  std::vector<std::vector<float>> columns(5);
  for (float z : {0.f, 50.f, 100.f, 150.f, 200.f, 250.f, 300.f, 350.f, 400.f, 450.f, 500.f}) {
    columns[0].push_back(z);
    columns[1].push_back(z <= 300 ? 20.0f - 0.03f * z : 11.0f - 0.005f * (z - 300));
    columns[2].push_back(35.0f);
    columns[3].push_back(0);
    columns[4].push_back(0);
  }
  fill(columns);
  compute();
  const std::vector<float> ctd = values(v);
  std::strcpy(st.header.type, "B");
  compute();
  const std::vector<float> bottle = values(v);
  ASSERT_EQ(ctd.size(), bottle.size());
  for (size_t i = 1; i + 1 < ctd.size(); ++i) {
    EXPECT_GT(ctd[i], 0.0f) << i;
    EXPECT_NEAR(bottle[i], ctd[i], 0.25f * ctd[i]) << i;  // the same water column
  }
  EXPECT_NE(ctd, bottle) << "different profile points";
}

TEST_F(ProfileTest, DynamicHeightNeedsAProfileReachingTheReference) {
  const int v = addDerived(K::DynamicHeight, {1, 2, 3}, 1000.0f);
  profile(800.0f, 50.0f);
  compute();
  EXPECT_EQ(st.start[v], -1) << "deepest sample at 800 m, reference 1000";

  profile(1000.0f, 50.0f);
  compute();
  ASSERT_GE(st.start[v], 0);
  const std::vector<float> h = values(v);
  // The reference pressure 1000 dbar lies about 8 dbar above the sample at
  // 1000 m, whose height is therefore 0 to about a hundredth of a dyn m.
  EXPECT_NEAR(h.back(), 0.0f, 0.02f);
  // Lighter water above stands higher: the height falls with depth.
  for (size_t i = 1; i < h.size(); ++i) EXPECT_LT(h[i], h[i - 1]) << i;
  // The surface stands the integrated specific-volume anomaly above the
  // reference: about 1000 dbar times the mean anomaly.
  double sum = 0;
  for (float z = 0; z <= 1000; z += 50) {
    const float p = static_cast<float>(bromlet::calPress(z, st.header.lat));
    sum += bromlet::EOS80(p, 20.0f - 0.01f * z, 35.0f) - bromlet::v350p(p);
  }
  EXPECT_NEAR(h.front(), 1000.0 * sum / 21.0, 0.05);
}

TEST_F(ProfileTest, DerivativesOfAStraightLine) {
  profile(500.0f, 25.0f);
  const int first = addDerived(K::VerticalDerivative, {1, 5});
  const int second = addDerived(K::SecondVerticalDerivative, {1, 5});
  compute();
  for (int i = 0; i < st.count[1]; ++i) {
    EXPECT_NEAR(st.getValue(first, i, kMiss), 3.0f, 1e-3f) << "0.003 per m is 3 per km, sample " << i;
    EXPECT_NEAR(st.getValue(second, i, kMiss), 0.0f, 2e-2f) << i;
  }
}

TEST_F(ProfileTest, IntegralOfOneCountsKilometresFromTheStart) {
  profile(500.0f, 50.0f);
  const int fromSurface = addDerived(K::VerticalIntegral, {1, 4}, 0.0f);
  const int fromMiddle = addDerived(K::VerticalIntegral, {1, 4}, 250.0f);
  const int beyondBottom = addDerived(K::VerticalIntegral, {1, 4}, 900.0f);
  compute();
  EXPECT_NEAR(st.getValue(fromSurface, 10, kMiss), 0.5f, 1e-3f);  // the sample at 500 m
  EXPECT_NEAR(st.getValue(fromSurface, 0, kMiss), 0.0f, 1e-3f);
  EXPECT_NEAR(st.getValue(fromMiddle, 0, kMiss), -0.25f, 1e-3f) << "negative above the start";
  EXPECT_NEAR(st.getValue(fromMiddle, 10, kMiss), 0.25f, 1e-3f);
  // A start below the deepest sample starts at the deepest sample.
  EXPECT_NEAR(st.getValue(beyondBottom, 10, kMiss), 0.0f, 1e-3f);
  EXPECT_NEAR(st.getValue(beyondBottom, 0, kMiss), -0.5f, 1e-3f);
}

}  // namespace
}  // namespace qel::test
