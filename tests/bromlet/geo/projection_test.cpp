#include "bromlet/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "bromlet/constants.h"

namespace bromlet {
namespace {

constexpr double kRad = 0.017453292519943295;

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { proj = MapProjection{}; }
  void TearDown() override { proj = MapProjection{}; }

  struct Layout {
    float xMin = 0, xMax = 0, width = 0, left = 0, yMin = 0, yMax = 0, height = 0, top = 0;
    int changed = 0;
  };
  // Sets up `proj` for a domain through the layout routine, as a map window does.
  Layout layout(int type, float lonMin, float lonMax, float latMin, float latMax, float centreLon,
                float centreLat, float availWidth = 100, float availHeight = 100) {
    Layout l;
    lonMin_ = lonMin, lonMax_ = lonMax, latMin_ = latMin, latMax_ = latMax;
    centreLon_ = centreLon, centreLat_ = centreLat;
    l.changed = adjustMapLayout(&l.xMin, &l.xMax, &l.width, &l.left, &l.yMin, &l.yMax, &l.height,
                                &l.top, &lonMin_, &lonMax_, &centreLon_, &latMin_, &latMax_,
                                &centreLat_, type, availWidth, 10, availHeight, 20);
    return l;
  }
  static std::pair<float, float> project(float lon, float lat) {
    Project(&lon, &lat);
    return {lon, lat};
  }
  static std::pair<float, float> unproject(float x, float y) {
    UnProject(&x, &y);
    return {x, y};
  }
  float lonMin_ = 0, lonMax_ = 0, latMin_ = 0, latMax_ = 0, centreLon_ = 0, centreLat_ = 0;
};

TEST_F(ProjectionTest, DefaultTypeIsIdentityAndOtherTypesBehaveLikeIt) {
  for (int type : {0, 7, -1}) {
    proj.type = type;
    proj.centreLon = 50;
    EXPECT_EQ(project(123.5f, -45.25f), std::make_pair(123.5f, -45.25f)) << type;
    EXPECT_EQ(unproject(123.5f, -45.25f), std::make_pair(123.5f, -45.25f)) << type;
    EXPECT_EQ(IsProjMapCoord(1e6f, 1e6f), 1) << type;
  }
}

TEST_F(ProjectionTest, DefaultLayoutUsesTheCosineOfTheMiddleLatitude) {
  const Layout l = layout(0, 0, 10, 60, 70, 99, 0);
  const double w = 10 * std::cos(65 * kRad);
  EXPECT_EQ(l.changed, 0);
  EXPECT_NEAR(l.width, 100 * w / 10, 1e-3);  // the height limits the scale: s = 100/10
  EXPECT_NEAR(l.height, 100, 1e-4);
  EXPECT_NEAR(l.left, (100 - 100 * w / 10) / 2 + 10, 1e-3);
  EXPECT_NEAR(l.top, 20, 1e-4);
  EXPECT_FLOAT_EQ(centreLon_, 5);  // centre longitude follows the domain
  EXPECT_FLOAT_EQ(l.xMin, 0);
  EXPECT_FLOAT_EQ(l.yMax, 70);
  EXPECT_EQ(proj.lonMax, 10);
}

TEST_F(ProjectionTest, NorthPolarPutsTheSouthernHemisphereOnTheRim) {
  proj.type = kProjNorthPolar;
  proj.centreLon = 20;
  for (float lat : {0.0f, -30.0f, -89.0f}) {
    const auto [x, y] = project(65, lat);
    EXPECT_NEAR(std::hypot(x, y), 1.0, 1e-6) << lat;
    EXPECT_NEAR(x, std::sin(45 * kRad), 1e-6) << "east lies towards +x";
  }
  // The central meridian runs from the pole towards -y.
  const auto [x, y] = project(20, 60);
  EXPECT_NEAR(x, 0, 1e-7);
  EXPECT_NEAR(y, -std::cos(60 * kRad), 1e-6);
}

TEST_F(ProjectionTest, PolarInverseAtTheCentreAndBeyondTheRim) {
  proj.type = kProjNorthPolar;
  proj.centreLon = 10;
  auto [lon, lat] = unproject(0.001f, 0.002f);  // within 0.01 of the pole
  EXPECT_NEAR(lon, 145, 1e-4);
  EXPECT_NEAR(lat, 85.95, 0.01);
  std::tie(lon, lat) = unproject(0, -2);  // radius 2 reads as the rim
  EXPECT_NEAR(lon, 10, 1e-5);
  EXPECT_NEAR(lat, std::acos(0.999999) / kRad, 1e-3);
  EXPECT_NEAR(lat, 0.08, 0.002);

  proj.type = kProjSouthPolar;
  std::tie(lon, lat) = unproject(0, 2);
  EXPECT_NEAR(lon, 10, 1e-5);
  EXPECT_NEAR(lat, -0.081, 0.002);
  const auto [x, y] = project(10, -60);  // the central meridian towards +y
  EXPECT_NEAR(y, std::cos(60 * kRad), 1e-6);
  EXPECT_NEAR(std::hypot(project(0, 45).first, project(0, 45).second), 1.0, 1e-6);
}

TEST_F(ProjectionTest, EquatorialClampsFarSidePointsToTheRim) {
  proj.type = kProjEquatorial;
  proj.centreLon = -30;
  const auto [x, y] = project(90, 40);  // 120 degrees east of the centre
  EXPECT_NEAR(x, std::sin(89.99 * kRad) * std::cos(40 * kRad), 1e-6);
  EXPECT_NEAR(y, std::sin(40 * kRad), 1e-6);
  const auto [xw, yw] = project(-170, 0);
  EXPECT_NEAR(xw, -std::sin(89.99 * kRad), 1e-6);
}

TEST_F(ProjectionTest, MollweidePolynomialsAsGiven) {
  proj.type = kProjMollweide;
  proj.centreLon = 100;
  struct Case {
    float lon, lat;
  };
  for (const Case c : {Case{100, 0}, Case{130, 45}, Case{40, -70}, Case{279.99f, 90}}) {
    const double s = double(c.lat) * c.lat;
    const double p = 0.90560600567451 - 0.0001024921641431577 * s + 7.701145053304345e-09 * s * s -
                     1.041717976402474e-12 * s * s * s;
    const double q = 0.01928310553799 - 2.918286130898466e-07 * s - 1.785287864372062e-11 * s * s;
    const auto [x, y] = project(c.lon, c.lat);
    EXPECT_FLOAT_EQ(x, static_cast<float>((c.lon - 100.0) * kRad * p)) << c.lon << " " << c.lat;
    EXPECT_FLOAT_EQ(y, static_cast<float>(c.lat * q)) << c.lon << " " << c.lat;
  }
  // Close to the true ellipse: the pole at sqrt(2), the equator's end at 2 sqrt(2).
  EXPECT_NEAR(project(100, 90).second, std::sqrt(2.0), 0.005);
  const auto [xe, ye] = project(279.99f, 0);
  EXPECT_NEAR(xe, 2.845, 0.001);
  EXPECT_EQ(ye, 0);
  EXPECT_EQ(IsProjMapCoord(xe, ye), 0);  // just outside the accepted ellipse
  EXPECT_NEAR(project(-79.99f, 0).first, -2.845, 0.001);
  EXPECT_EQ(IsProjMapCoord(2.8f, 0), 1);
  EXPECT_EQ(IsProjMapCoord(0, 1.4f), 1);
  EXPECT_EQ(IsProjMapCoord(0, 1.42f), 0);
}

TEST_F(ProjectionTest, ObliqueOrthographicCentredAt60N) {
  const Layout l = layout(kProjOblique, 0, 360, -90, 90, 180, 60);
  EXPECT_EQ(l.changed, 1);
  EXPECT_EQ(proj.type, kProjOblique);
  EXPECT_FLOAT_EQ(lonMin_, 0);
  EXPECT_FLOAT_EQ(lonMax_, 360);
  EXPECT_FLOAT_EQ(latMax_, 90);
  EXPECT_NEAR(latMin_, -30, 0.05);  // the rim reaches from -30 to 30 degrees
  EXPECT_FLOAT_EQ(centreLon_, 180);
  EXPECT_FLOAT_EQ(centreLat_, 60);
  for (int i = 120; i <= 180; ++i) EXPECT_EQ(proj.lonVisibleHalfRange[i], 180) << i;
  EXPECT_LT(proj.lonVisibleHalfRange[119], 180);
  EXPECT_GT(proj.lonVisibleHalfRange[119], 150);
  EXPECT_EQ(proj.lonVisibleHalfRange[59], 0);  // nothing south of 30 S is visible
  // The band from the equator to 1 N: a little more than a quarter turn each way.
  EXPECT_GE(proj.lonVisibleHalfRange[90], 90);
  EXPECT_LT(proj.lonVisibleHalfRange[90], 92);

  // A point on the far side is drawn on the unit circle.
  const auto [x, y] = project(0, 0);
  EXPECT_NEAR(std::hypot(x, y), 1.0, 1e-6);
  EXPECT_EQ(IsInsideGlobalMapDomain(0, 0), 0);
  EXPECT_EQ(IsInsideGlobalMapDomain(180, 0), 1);
  EXPECT_EQ(IsInsideGlobalMapDomain(0, 80), 1);
  // The whole disk is the bounding box (the rim is sampled).
  EXPECT_NEAR(l.xMin, -1, 1e-4);
  EXPECT_NEAR(l.xMax, 1, 1e-4);
  EXPECT_NEAR(l.yMin, -1, 1e-4);
  EXPECT_NEAR(l.yMax, 1, 1e-4);
  EXPECT_NEAR(l.width, 100, 1e-3);
}

TEST_F(ProjectionTest, ObliqueOrthographicTurnsPolarNextToAPole) {
  layout(kProjOblique, 0, 360, 0, 90, 0, 88);
  EXPECT_EQ(proj.type, kProjNorthPolar);
  layout(kProjOblique, 0, 360, -90, 0, 0, -89);
  EXPECT_EQ(proj.type, kProjSouthPolar);
}

TEST_F(ProjectionTest, SwitchOrthoProjCases) {
  struct Case {
    int32_t type;
    float centre, latMin, latMax;
    int switched;
    int32_t after;
  } cases[] = {
      {5, 88, 0, 90, 1, kProjNorthPolar},   // |88 - 90| / 90 < 0.05
      {5, 60, 40, 90, 0, kProjOblique},     // 30 / 50 = 0.6
      {5, -89, -90, 0, 1, kProjSouthPolar},
      {5, -80, -90, 0, 0, kProjOblique},    // 10 / 90 > 0.05
      {2, 90, 0, 90, 0, kProjEquatorial},   // only type 5 switches
  };
  for (const Case& c : cases) {
    int32_t type = c.type;
    EXPECT_EQ(switchOrthoProj(&type, c.centre, c.latMin, c.latMax), c.switched) << c.centre;
    EXPECT_EQ(type, c.after) << c.centre;
  }
}

TEST_F(ProjectionTest, LonVisibleRangeInterpolatesAndGuardsItsTable) {
  for (int i = 0; i <= 180; ++i) proj.lonVisibleHalfRange[i] = i;
  proj.lonVisibleHalfRange[79] = 10;  // band -11
  proj.lonVisibleHalfRange[80] = 20;  // band -10
  EXPECT_NEAR(lonVisibleRange(-10.3f), 10 + 10 * 0.7, 1e-4);
  proj.lonVisibleHalfRange[180] = 77;
  EXPECT_EQ(lonVisibleRange(90), 77);
  EXPECT_EQ(lonVisibleRange(95), 77);
  EXPECT_EQ(lonVisibleRange(-120), 0);
  EXPECT_EQ(lonVisibleRange(NAN), 0);
  proj.type = kProjOblique;
  EXPECT_EQ(IsInsideGlobalMapDomain(0, NAN), 0);
  EXPECT_EQ(IsInsideGlobalMapDomain(0, 91), 0);
  EXPECT_EQ(IsInsideGlobalMapDomain(0, -200), 0);
}

TEST_F(ProjectionTest, CheckMapDomainCases) {
  struct Case {
    float lonMin, lonMax, latMin, latMax;
    float wantLonMin, wantLonMax, wantLatMin, wantLatMax;
    int changed;
  } cases[] = {
      {350, -10, 0, 10, -10, 350, 0, 10, 1},    // swapped, span 360 kept
      {-30, -10, 0, 10, 330, 350, 0, 10, 1},    // both west of 0
      {10, 400, 0, 10, -350, 10, 0, 10, 1},     // span cut to 360, then shifted
      {0, 360, -95, 100, 0, 360, -90, 90, 1},   // latitudes bounded
      {20, 40, 50, -50, 20, 40, 50, -50, 0},    // latitudes are not reordered
      {-20, 40, -10, 10, -20, 40, -10, 10, 0},
  };
  for (const Case& c : cases) {
    float lonMin = c.lonMin, lonMax = c.lonMax, latMin = c.latMin, latMax = c.latMax;
    EXPECT_EQ(checkMapDomain(&lonMin, &lonMax, &latMin, &latMax), c.changed) << c.lonMin;
    EXPECT_EQ(lonMin, c.wantLonMin) << c.lonMin;
    EXPECT_EQ(lonMax, c.wantLonMax) << c.lonMin;
    EXPECT_EQ(latMin, c.wantLatMin) << c.lonMin;
    EXPECT_EQ(latMax, c.wantLatMax) << c.lonMin;
  }
}

TEST_F(ProjectionTest, AdjustLongitudeCases) {
  struct Case {
    float lon;
    float lonMin, lonMax;
    int mode;
    float want;
  } cases[] = {
      {300, -60, 40, 2, -60}, {30, -60, 40, 2, 30},   {-20, 0, 360, 2, 340},
      {-20, -60, 40, 1, 340}, {20, -60, 40, 3, -340}, {-20, -60, 40, 3, -20},
      {300, -60, 40, 0, 300}, {-20, 0, 360, 0, 340},
  };
  for (const Case& c : cases) {
    float lon = c.lon;
    AdjustLongitude(&lon, 1, c.lonMin, c.lonMax, c.mode);
    EXPECT_EQ(lon, c.want) << c.lon << " mode " << c.mode;
  }
  std::vector<float> many = {-10, 10, 350};
  AdjustLongitude(many.data(), 2, 0, 360, 1);  // only the first n move
  EXPECT_EQ(many, (std::vector<float>{350, 10, 350}));
}

TEST_F(ProjectionTest, DfltPoleLatByType) {
  EXPECT_EQ(DfltPoleLat(0, 10, 30, 5), 20);
  EXPECT_EQ(DfltPoleLat(1, 10, 30, 5), 90);
  EXPECT_EQ(DfltPoleLat(2, 10, 30, 5), 0);
  EXPECT_EQ(DfltPoleLat(3, 10, 30, 5), -90);
  EXPECT_EQ(DfltPoleLat(4, 10, 30, 5), 0);
  EXPECT_EQ(DfltPoleLat(5, 10, 30, 5), 5);
  EXPECT_EQ(DfltPoleLat(6, 10, 30, 5), 5);
}

TEST_F(ProjectionTest, LayoutRepairsTheDomainPerType) {
  // Equatorial: at most 89.99 degrees either side of the centre.
  Layout l = layout(kProjEquatorial, 0, 200, -30, 30, 50, 0);
  EXPECT_EQ(l.changed, 1);
  EXPECT_NEAR(lonMax_, 139.99, 1e-4);
  EXPECT_NEAR(centreLon_, 69.995, 1e-3);
  EXPECT_NEAR(proj.centreLon, 69.995, 1e-3);
  // North polar: latitudes kept north of 0.1; a collapsed band becomes the cap.
  l = layout(kProjNorthPolar, 0, 90, -20, -10, 30, 90);
  EXPECT_EQ(l.changed, 1);
  EXPECT_FLOAT_EQ(lonMin_, -150);
  EXPECT_FLOAT_EQ(lonMax_, 210);
  EXPECT_FLOAT_EQ(latMin_, 0.1f);
  EXPECT_FLOAT_EQ(latMax_, 90);
  // South polar likewise.
  l = layout(kProjSouthPolar, 0, 90, -60, 10, 0, -90);
  EXPECT_FLOAT_EQ(latMax_, -0.1f);
  EXPECT_FLOAT_EQ(latMin_, -60);
  // Mollweide within 179.99 of the centre; the whole globe keeps its shape.
  l = layout(kProjMollweide, -180, 180, -90, 90, 0, 0, 200, 200);
  EXPECT_NEAR(lonMin_, -179.99, 1e-4);
  // The edges are sampled in 49 steps, so the equator's end is just missed.
  EXPECT_NEAR(l.xMax, 2.845, 0.003);
  EXPECT_NEAR(l.yMax, std::sqrt(2.0), 0.005);
  EXPECT_NEAR(l.width / l.height, 2.845 / 1.417, 0.01);
  EXPECT_NEAR(l.width, 200, 1e-3);
  // A domain that needs nothing reports no change.
  l = layout(kProjMollweide, -40, 40, -30, 30, 0, 0);
  EXPECT_EQ(l.changed, 0);
}

TEST_F(ProjectionTest, BoundingBoxOfAnEdgeSampledDomain) {
  proj.type = kProjNorthPolar;
  proj.centreLon = 0;
  float xMin, xMax, yMin, yMax;
  getMapProjBB(-90, 90, 60, 90, &xMin, &xMax, &yMin, &yMax);
  // The edges reach x = +-cos 60 at the ends of the 60 N parallel and y down
  // to -cos 60 on the central meridian.
  // (49 steps along the parallel pass 1.84 degrees either side of the meridian.)
  EXPECT_NEAR(xMin, -0.5, 1e-6);
  EXPECT_NEAR(xMax, 0.5, 1e-6);
  EXPECT_NEAR(yMin, -0.5 * std::cos(90.0 / 49 * kRad), 1e-6);
  EXPECT_NEAR(yMax, 0, 1e-6);
}

TEST_F(ProjectionTest, InsideMapDomainUsesInclusiveBounds) {
  layout(kProjMollweide, -40, 40, -30, 30, 0, 0);
  EXPECT_EQ(IsInsideMapDomain(-40, -30), 1);
  EXPECT_EQ(IsInsideMapDomain(40, 30), 1);
  EXPECT_EQ(IsInsideMapDomain(40.01f, 0), 0);
  EXPECT_EQ(IsInsideMapDomain(0, NAN), 0);
}

// UnProject(Project(p)) = p on the visible part of every projection.
TEST_F(ProjectionTest, RoundTripsOnTheVisiblePart) {
  struct Case {
    int type;
    float centreLon, centreLat;
    float lonMin, lonMax, latMin, latMax;
    double tolerance;  // degrees
  } cases[] = {
      {kProjNorthPolar, 30, 90, -150, 210, 1, 89, 2e-4},  // float precision near the pole
      {kProjEquatorial, -60, 0, -149, 29, -85, 85, 1e-3},
      {kProjSouthPolar, 200, -90, 21, 379, -89, -1, 2e-4},
      {kProjMollweide, 0, 0, -179, 179, -85, 85, 1e-4},
      {kProjOblique, 20, 45, -180, 180, -90, 90, 1e-4},
      {kProjObliqueMollweide, 150, 0, -29, 329, -89, 89, 1e-4},
  };
  for (const Case& c : cases) {
    layout(c.type, c.lonMin, c.lonMax, c.latMin, c.latMax, c.centreLon, c.centreLat);
    proj.type = c.type;  // keep the type even where the layout would switch it
    int checked = 0;
    for (int i = 0; i <= 40; ++i) {
      for (int j = 0; j <= 40; ++j) {
        const float lon = c.lonMin + (c.lonMax - c.lonMin) * i / 40.0f;
        const float lat = c.latMin + (c.latMax - c.latMin) * j / 40.0f;
        if (c.type == kProjOblique && !IsInsideGlobalMapDomain(lon, lat)) continue;
        // The oblique Mollweide folds the quarter west of the centre and
        // south of the equator onto its outline.
        const double delta = std::remainder(lon - proj.centreLon, 360.0);
        if (c.type == kProjObliqueMollweide && delta < 0.5 && lat < 0.5) continue;
        float x = lon, y = lat;
        Project(&x, &y);
        // The polynomial Mollweide outline reaches a little beyond the ellipse
        // that bounds the map, and the oblique disk's visible-range table is
        // coarser than its rim: such points are not on the visible map.
        if (c.type >= kProjMollweide && !IsProjMapCoord(x, y)) continue;
        EXPECT_EQ(IsProjMapCoord(x, y), 1) << c.type << ": " << lon << " " << lat;
        // Right at the rim of a disk the inverse is ill-conditioned.
        if (c.type == kProjOblique && std::hypot(x, y) > 0.995) continue;
        UnProject(&x, &y);
        // Longitudes compare modulo 360, and matter less near the poles.
        const double dLon = std::remainder(x - lon, 360.0) * std::cos(lat * kRad);
        const double dLat = y - lat;
        EXPECT_NEAR(dLat, 0, c.tolerance) << c.type << ": " << lon << " " << lat << " -> " << y;
        EXPECT_NEAR(dLon, 0, c.tolerance) << c.type << ": " << lon << " " << lat << " -> " << x;
        ++checked;
      }
    }
    EXPECT_GT(checked, 300) << c.type;
  }
}

TEST_F(ProjectionTest, ObliqueMollweideIsUprightAndInvertsItsOwnRotation) {
  layout(kProjObliqueMollweide, -180, 180, -90, 90, 0, 0);
  const double p0 = 0.90560600567451;  // P(0)
  const double q90 = 0.01928310553799 - 2.918286130898466e-07 * 8100 - 1.785287864372062e-11 * 8100 * 8100;
  // The rotated pole (lon0, 0) lies at the end of the short x axis, the
  // meridians 90 degrees from it form the long y axis, with the north pole
  // at the upper end of its visible half.
  auto [x, y] = project(0, 0);
  EXPECT_NEAR(x, -90 * q90, 1e-6);
  std::tie(x, y) = project(90, 0);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  std::tie(x, y) = project(-37, 90);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 90 * kRad * p0, 1e-6);
  EXPECT_EQ(IsProjMapCoord(0, 2.8f), 1);
  EXPECT_EQ(IsProjMapCoord(2.8f, 0), 0);
  EXPECT_EQ(IsProjMapCoord(1.4f, 0), 1);
  // Its inverse is not the plain Mollweide one: a point away from the axes
  // comes back where it started.
  std::tie(x, y) = project(70, 35);
  const auto [lon, lat] = unproject(x, y);
  EXPECT_NEAR(lon, 70, 1e-3);
  EXPECT_NEAR(lat, 35, 1e-3);
  // Map points outside the ellipse are read on its rim.
  const auto [lonOut, latOut] = unproject(5, 0);
  EXPECT_FALSE(std::isnan(lonOut));
  EXPECT_FALSE(std::isnan(latOut));
}

}  // namespace
}  // namespace bromlet
