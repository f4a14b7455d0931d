// The map-domain commands and the longitude/latitude box of a projected
// rectangle, by projection type.
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"

#include <cmath>
#include <gtest/gtest.h>

#include "bromlet/projection.h"
#include "tests/qelmp/views/window_data_fixture.h"

namespace qel::test {
namespace {

class MapDomainTest : public WindowDataTest {
 protected:
  void SetUp() override {
    StationData one;
    one.depth = {10.0f};
    one.temperature = {5.0f};
    openStations({one});
    savedProjection = bromlet::proj;
  }
  void TearDown() override { bromlet::proj = savedProjection; }
  // The longitude lon names, moved by whole turns next to reference.
  static float near(float lon, float reference) { return lon + 360.0f * std::round((reference - lon) / 360.0f); }
  bromlet::MapProjection savedProjection;
};

// A north-polar map cannot show a full domain south of 0.1 degrees: the
// northern hemisphere instead.
TEST_F(MapDomainTest, NorthPolarFullDomainSouthOfTheEquatorFallsBackToTheGlobalMap) {
  MapSettings& m = viewModel().map;
  m.projection = bromlet::kProjNorthPolar;
  m.centerLon = 0.0f;
  m.fullLonMin = -40.0f, m.fullLonMax = 20.0f, m.fullLatMin = -60.0f, m.fullLatMax = -10.0f;
  EXPECT_EQ(setFullDomain(viewModel(), collection), 1);
  EXPECT_FLOAT_EQ(m.latMin, 0.1f);
  EXPECT_FLOAT_EQ(m.latMax, 90.0f);
  EXPECT_FLOAT_EQ(m.lonMax - m.lonMin, 360.0f);
}

TEST_F(MapDomainTest, EquatorialGlobalMapSpansHalfTheLongitudesAroundTheCentre) {
  MapSettings& m = viewModel().map;
  m.projection = bromlet::kProjEquatorial;
  m.centerLon = 30.0f;
  EXPECT_EQ(setGlobalMap(viewModel(), collection), 1);
  EXPECT_FLOAT_EQ(m.lonMin, near(-60.0f, m.lonMin));
  EXPECT_FLOAT_EQ(m.lonMax, near(120.0f, m.lonMax));
  EXPECT_FLOAT_EQ(m.latMin, -90.0f);
  EXPECT_FLOAT_EQ(collection.selection.criteria.latMin, -90.0f) << "the selection follows the domain";
  EXPECT_EQ(setGlobalMap(viewModel(), collection), 0) << "already there";
}

TEST_F(MapDomainTest, ProjectedRectangleToLongitudesAndLatitudes) {
  // The default projection maps longitude and latitude onto themselves.
  bromlet::proj.type = bromlet::kProjDefault;
  float x0 = 10.0f, x1 = 20.0f, y0 = -5.0f, y1 = 5.0f;
  projectedRectToLonLat(&x0, &x1, &y0, &y1);
  EXPECT_NEAR(x0, 10.0f, 1e-4);
  EXPECT_NEAR(x1, 20.0f, 1e-4);
  EXPECT_NEAR(y0, -5.0f, 1e-4);
  EXPECT_NEAR(y1, 5.0f, 1e-4);

  // A north-polar rectangle around the pole: every longitude around the
  // centre, up to the pole, down to the latitude of its corners.
  bromlet::proj.type = bromlet::kProjNorthPolar;
  bromlet::proj.centreLon = 20.0;
  float cornerX = 0.1f, cornerY = 0.1f;
  bromlet::UnProject(&cornerX, &cornerY);
  x0 = -0.1f, x1 = 0.1f, y0 = -0.1f, y1 = 0.1f;
  projectedRectToLonLat(&x0, &x1, &y0, &y1);
  EXPECT_FLOAT_EQ(x0, -160.0f);
  EXPECT_FLOAT_EQ(x1, 200.0f);
  EXPECT_FLOAT_EQ(y1, 90.0f);
  EXPECT_NEAR(y0, cornerY, 1e-3);
  EXPECT_NEAR(y0, std::acos(0.1 * std::sqrt(2.0)) * 180.0 / M_PI, 0.05) << "orthographic: r = cos(latitude)";
}

}  // namespace
}  // namespace qel::test
