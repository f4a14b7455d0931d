// Tick positions, label placement, domain outlines and graticule points of
// map frames, as numbers.
#include "bromlet/map_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bromlet/projection.h"

namespace bromlet {
namespace {

constexpr double kRad = 0.017453292519943295;

class MapFrameMath : public ::testing::Test {
 protected:
  void SetUp() override { proj = MapProjection{}; }
  void TearDown() override { proj = MapProjection{}; }
  // The projection of a map window, as adjustMapLayout leaves it.
  void useProjection(int type, float lonMin, float lonMax, float latMin, float latMax, float centreLon = 0,
                     float centreLat = 0) {
    float xMin, xMax, w, l, yMin, yMax, h, t;
    adjustMapLayout(&xMin, &xMax, &w, &l, &yMin, &yMax, &h, &t, &lonMin, &lonMax, &centreLon, &latMin, &latMax,
                    &centreLat, type, 20, 0, 20, 0);
  }
};

struct Ticks {
  float start = 0, minor = 0, step = 0;
  int first = 0, last = -1;
};
Ticks ticks(float lo, float hi, int isLatitude) {
  Ticks t;
  AdjustMapLabelPos(lo, hi, &t.start, &t.minor, &t.step, &t.first, &t.last, isLatitude);
  return t;
}

TEST_F(MapFrameMath, TickPositionsOfWholeAndPartialRanges) {
  const Ticks globe = ticks(0, 360, 0);
  EXPECT_EQ(globe.start, 0);
  EXPECT_EQ(globe.step, 90);
  EXPECT_EQ(globe.minor, 30);
  EXPECT_EQ(globe.first, 0);
  EXPECT_EQ(globe.last, 4);

  // Latitudes -90..90: no ticks at the poles, so -60..60 every 30.
  const Ticks lat = ticks(-90, 90, 1);
  EXPECT_EQ(lat.step, 30);
  EXPECT_EQ(lat.start + lat.first * lat.step, -60);
  EXPECT_EQ(lat.start + lat.last * lat.step, 60);

  // A span of 120 up to 270 is labelled every 30 with minor ticks every 10.
  const Ticks wide = ticks(100, 250, 0);
  EXPECT_EQ(wide.step, 30);
  EXPECT_EQ(wide.minor, 10);
  EXPECT_EQ(wide.start, 120);  // the first multiple of 30 at or above 100
}

TEST_F(MapFrameMath, TickRangeTruncatesTowardsZero) {
  // start = 120; (100 - 120)/30 = -0.67 truncates to 0, (250 - 120)/30 = 4.33 to 4.
  const Ticks wide = ticks(100, 250, 0);
  EXPECT_EQ(wide.first, 0);
  EXPECT_EQ(wide.last, 4);
}

TEST_F(MapFrameMath, SmallDomainsKeepTheProposedSpacing) {
  const Ticks t = ticks(10, 20, 0);
  EXPECT_GT(t.step, 0);
  EXPECT_LE(t.step, 5);
  for (int i = t.first; i <= t.last; ++i) {
    const float v = t.start + i * t.step;
    EXPECT_GE(v, 10 - 1e-4);
    EXPECT_LE(v, 20 + 1e-4);
  }
}

TEST_F(MapFrameMath, NoTicksForAStepThatIsNoNumber) {
  const Ticks t = ticks(NAN, 10, 1);
  EXPECT_GT(t.first, t.last);
}

struct LabelXCase {
  int type;
  float lonMin, lonMax;
  double centreLon;
  float x;
  int origin;
};

TEST_F(MapFrameMath, LatitudeLabelsStandAtTheWesternEdgeExceptOnWideObliqueMaps) {
  const LabelXCase cases[] = {
      {0, 10, 50, 30, 10, 0},    {2, 10, 50, 30, 10, 7},    {1, 0, 360, 180, 0, 0},  {1, 0, 200, 100, 0, 7},
      {3, -180, 180, 0, -180, 0}, {4, -90, 90, 0, -90, 7},  {6, 0, 100, 50, 0, 7},   {5, 0, 300, 150, 0, 7},
      {9, 5, 15, 10, 5, 0},
  };
  for (const LabelXCase& c : cases) {
    int origin = -1;
    EXPECT_EQ(LatMapLabelXPos(c.lonMin, c.lonMax, &origin, c.type, c.centreLon), c.x) << c.type;
    EXPECT_EQ(origin, c.origin) << c.type;
  }
  // Oblique orthographic over 0..360 centred at 200: the ticks every 90
  // give candidates -67.5, 22.5, 112.5, 202.5, 292.5; 202.5 is nearest.
  int origin = -1;
  EXPECT_FLOAT_EQ(LatMapLabelXPos(0, 360, &origin, 5, 200), 202.5f);
  EXPECT_EQ(origin, 0);
}

struct LabelYCase {
  int type;
  float latMin, latMax, latRef;
  double centre;
  float y;
  int origin;
};

TEST_F(MapFrameMath, LongitudeLabelsStandOnTheParallelNearestTheEquatorOrAtAnEdge) {
  const LabelYCase cases[] = {
      {0, -40, 40, 0, 0, 0, 0},        {6, -40, 40, 30, 0, 30, 1},     {1, 30, 90, 30, 0, 30, 1},
      {3, -90, -20, -30, 0, -20, 2},   {2, -40, 40, 0, 0, 0, 1},       {2, 10, 60, 30, 0, 10, 1},
      {4, -60, -5, -30, 0, -5, 2},     {4, -5, 5, 90, 0, -5, 1},       {5, 20, 70, 30, 45, 20, 1},
      {5, -70, -20, -30, -45, -20, 2},
  };
  for (const LabelYCase& c : cases) {
    int origin = -1;
    EXPECT_EQ(LonMapLabelYPos(0, 100, c.latMin, c.latMax, c.latRef, std::fabs(c.latRef), &origin, c.type, c.centre),
              c.y)
        << c.type << " " << c.latMin << ".." << c.latMax;
    EXPECT_EQ(origin, c.origin) << c.type << " " << c.latMin << ".." << c.latMax;
  }
}

TEST_F(MapFrameMath, ObliqueMapsCentredNearLongitudeZeroLabelInTheMiddle) {
  // Latitudes -60..60 are labelled every 20 from -60: the gaps between the
  // labels are the candidates; -10 and 10 are equally near the middle and
  // the first one found is kept.
  const Ticks t = ticks(-60, 60, 1);
  ASSERT_EQ(t.step, 20);
  ASSERT_EQ(t.start + t.first * t.step, -60);
  int origin = -1;
  EXPECT_EQ(LonMapLabelYPos(0, 100, -60, 60, 0, 0, &origin, 5, 0.5), -10.0f);
  EXPECT_EQ(origin, 0);
  // Centred away from longitude 0 the edge nearer the equator is taken.
  EXPECT_EQ(LonMapLabelYPos(0, 100, -60, 50, 0, 0, &origin, 5, 20), 50.0f);
  EXPECT_EQ(origin, 2);
}

TEST_F(MapFrameMath, RectangularOutlineIsTheFiveCorners) {
  float x[8], y[8];
  ASSERT_EQ(ConstructMapClipPath(x, y, 8, 0, 10, 20, -5, 5), 5);
  const float ex[5] = {10, 20, 20, 10, 10}, ey[5] = {-5, -5, 5, 5, -5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(x[i], ex[i]);
    EXPECT_EQ(y[i], ey[i]);
  }
  EXPECT_EQ(ConstructMapClipPath(x, y, 4, 0, 10, 20, -5, 5), 0);
}

TEST_F(MapFrameMath, MollweideOutlineWalksTheFourEdges) {
  useProjection(4, -180, 180, -90, 90);
  std::vector<float> x(361), y(361);
  const int n = ConstructMapClipPath(x.data(), y.data(), 361, 4, -179.99f, 179.99f, -90, 90);
  ASSERT_EQ(n, 357);
  // The south-west corner by the Mollweide polynomials at the pole (y near
  // -sqrt 2); the first and last points meet.
  const double p = 0.90560600567451 - 0.0001024921641431577 * 8100 + 7.701145053304345e-09 * 8100 * 8100 -
                   1.041717976402474e-12 * 8100.0 * 8100 * 8100;
  const double q = 0.01928310553799 - 2.918286130898466e-07 * 8100 - 1.785287864372062e-11 * 8100 * 8100;
  EXPECT_NEAR(x[0], -179.99 * kRad * p, 1e-4);
  EXPECT_NEAR(y[0], -90 * q, 1e-4);
  EXPECT_NEAR(y[0], -std::sqrt(2.0), 0.01);
  EXPECT_NEAR(x[n - 1], x[0], 1e-4);
  EXPECT_NEAR(y[n - 1], y[0], 1e-4);
  // Every point lies on the ellipse x^2/8 + y^2/2 = 1 or inside it.
  for (int i = 0; i < n; ++i) EXPECT_LE(x[i] * x[i] / 8 + y[i] * y[i] / 2, 1.02) << i;
}

TEST_F(MapFrameMath, PolarCapOutlineIsTheRimCircle) {
  useProjection(1, 0, 360, 0.1f, 90);
  std::vector<float> x(181), y(181);
  ASSERT_EQ(ConstructMapClipPath(x.data(), y.data(), 181, 1, 0, 360, 0.1f, 90), 181);
  for (int i = 0; i < 181; ++i) EXPECT_NEAR(std::hypot(x[i], y[i]), std::cos(0.1 * kRad), 1e-5) << i;
  // Longitude 0 of a centre longitude 180 lies straight above the pole.
  EXPECT_NEAR(x[0], 0, 1e-5);
  EXPECT_NEAR(y[0], std::cos(0.1 * kRad), 1e-5);
}

TEST_F(MapFrameMath, ObliqueGlobeOutlineFollowsTheVisibleRim) {
  useProjection(5, 0, 360, -90, 90, 0, 30);
  std::vector<float> x(361), y(361);
  const int n = ConstructMapClipPath(x.data(), y.data(), 361, proj.type, static_cast<float>(proj.lonMin),
                                     static_cast<float>(proj.lonMax), static_cast<float>(proj.latMin),
                                     static_cast<float>(proj.latMax));
  ASSERT_EQ(n, 361);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(std::hypot(x[i], y[i]), 1.0, 1e-3) << i;
}

TEST_F(MapFrameMath, GraticulePointsSpanTheirRange) {
  float lon[5], lat[5];
  meridianPoints(-60, 60, 30, 5, lon, lat);
  const float ex[5] = {-60, -30, 0, 30, 60};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(lon[i], 30);
    EXPECT_FLOAT_EQ(lat[i], ex[i]);
  }
  parallelPoints(10, 50, 45, 5, lon, lat);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(lon[i], 10 + 10 * i);
    EXPECT_EQ(lat[i], 45);
  }
}

TEST_F(MapFrameMath, ObliqueParallelsStopAtTheVisibleRim) {
  useProjection(5, 0, 360, -90, 90, 0, 60);
  // At latitude 0 of a globe centred at 60 N the visible half-range is 90
  // (a little more from the whole-degree bands of the table).
  const double v = lonVisibleRange(0);
  EXPECT_NEAR(v, 90, 2);
  float lon[3], lat[3];
  parallelPoints(static_cast<float>(proj.lonMin), static_cast<float>(proj.lonMax), 0, 3, lon, lat);
  EXPECT_NEAR(lon[0], proj.centreLon - v, 1e-3);
  EXPECT_NEAR(lon[1], proj.centreLon, 1e-3);
  EXPECT_NEAR(lon[2], proj.centreLon + v, 1e-3);
}

TEST_F(MapFrameMath, LabelsFollowTheProjectedParallelAndNeverStandOnTheirHead) {
  float x = 0, y = 0;
  bool turned = true;
  EXPECT_FLOAT_EQ(mapLabelAngle(20, 10, 100, &x, &y, &turned), 0.0f);
  EXPECT_FALSE(turned);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 10);

  // North polar map centred at 0: below the pole the parallel runs towards
  // +x; above it, at longitude 180, towards -x, which is turned round.
  useProjection(1, 0, 360, 0.1f, 90, 0, 90);
  proj.centreLon = 0;
  EXPECT_NEAR(mapLabelAngle(0, 45, 360, &x, &y, &turned), 1.8, 0.5);
  EXPECT_FALSE(turned);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, -std::cos(45 * kRad), 1e-6);
  const float a = mapLabelAngle(180, 45, 360, &x, &y, &turned);
  EXPECT_TRUE(turned);
  EXPECT_NEAR(a, 1.8, 0.5);  // about 181.8 turned by 180, reduced by 360
}

TEST_F(MapFrameMath, GridCoordinatesAndPostScriptSystems) {
  const MapWindow w{-2, 2, 16, 2.5f, -1, 1, 8, 3};
  EXPECT_EQ(mapGridX(-2, w), 0);
  EXPECT_EQ(mapGridX(2, w), 5000);
  EXPECT_EQ(mapGridX(0.0013f, w), 2501);  // integer part of 2501.6
  EXPECT_EQ(mapGridY(-0.5f, w), 1250);
  EXPECT_EQ(psMapGridSystem(w), "0 5000 16 2.5 0 5000 8 3 SetupUsrSys\n");
  EXPECT_EQ(psMapWindowSystem(w), "-2 2 16 2.5 -1 1 8 3 SetupUsrSys\n");
}

}  // namespace
}  // namespace bromlet
