// The points a window shows, read into a gridding set, and the grid set-up.
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "bromlet/objective_analysis.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_field_data.h"
#include "tests/support/missing_value.h"

#include "bromlet/projection.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/fields.h"
#include "tests/qelmp/views/window_data_fixture.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {


class WindowFieldDataTest : public WindowDataTest {
 protected:
  ~WindowFieldDataTest() override { bromlet::OAFreeSet(&set); }
  void allocate(int points) { ASSERT_EQ(OAAllocSet(&set, 5.0f, 5.0f, 500, points), 1); }
  std::vector<StationData> stations() {
    StationData a;
    a.depth = {10, 20, 30};
    a.temperature = {5, kMiss, 3};
    a.salinity = {35.1f, 35.2f, 35.3f};
    a.oxygen = {200, 210, kMiss};
    StationData b = a;  // no oxygen at all
    b.oxygen.clear();
    b.temperature = {6, 5.5f, 4};
    return {a, b};
  }
  bromlet::OASet set;
  WindowSettings w;
};

// SCATTER: every sample with x and y; in use only with a Z value; a station
// without the Z variable gives no point.
TEST_F(WindowFieldDataTest, ScatterWindowsTakeTheValidStations) {
  openStations(stations());
  allocate(10);
  w.xVar = 3;
  w.yVar = 2;
  w.zVar = 4;
  std::vector<int32_t> numbers;
  EXPECT_EQ(readWindowFieldData(collection, picked(), viewModel().isoSurfaces, kViewScatter, w, set, &numbers), 1);
  ASSERT_EQ(set.nPoints, 2) << "the sample without temperature is left out, station 2 has no oxygen";
  EXPECT_FLOAT_EQ(set.x[0], 35.1f);
  EXPECT_FLOAT_EQ(set.y[0], 5.0f);
  EXPECT_FLOAT_EQ(set.value[0], 200.0f);
  EXPECT_EQ(set.inUse[0], 1);
  EXPECT_EQ(set.value[1], kMiss);
  EXPECT_EQ(set.inUse[1], 0);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 1}));
  EXPECT_FLOAT_EQ(set.error[0], 1.0f);
  EXPECT_FLOAT_EQ(set.weight[0], 1.0f);
}

// An arrow window keeps its two components in the error and weight slots;
// a point lacking one of them is not in use. The components are read also
// when neither axis shows them, a derived one included.
TEST_F(WindowFieldDataTest, ArrowWindowsCarryTheirComponents) {
  StationData a;
  a.lat = 12.5f;
  a.depth = {10, 20, 30};
  a.temperature = {5, kMiss, 3};
  a.salinity = {35.1f, 35.2f, 35.3f};
  openStations({a});
  writableVariables(collection).vars[5].kind = static_cast<int>(DerivedKind::Latitude);
  writableVariables(collection).varCount = 5;
  allocate(10);
  w.xVar = 3;
  w.yVar = 1;
  w.plotMode = 6;
  w.arrowXComponent = 2;
  w.arrowYComponent = 5;
  w.arrowColor = 2;
  EXPECT_EQ(readWindowFieldData(collection, picked(), viewModel().isoSurfaces, kViewScatter, w, set), 2);
  ASSERT_EQ(set.nPoints, 3);
  const float u[3] = {5.0f, kMiss, 3.0f}, v[3] = {12.5f, 1.0f, 12.5f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(set.error[i], u[i]);
    EXPECT_FLOAT_EQ(set.weight[i], v[i]);
    EXPECT_EQ(set.inUse[i], i == 1 ? 0 : 1);
  }
}

TEST_F(WindowFieldDataTest, WithoutAColourVariableEveryPointCounts) {
  openStations(stations());
  allocate(10);
  w.xVar = 3;
  w.yVar = -1;
  EXPECT_EQ(readWindowFieldData(collection, picked(), viewModel().isoSurfaces, kViewScatter, w, set), 6);
  EXPECT_EQ(set.value[0], kMiss);
}

// SECTION: the picked stations; x 0 the section distance of the entry; a
// station without the Z variable gives points not in use.
TEST_F(WindowFieldDataTest, SectionWindowsTakeThePickedStations) {
  openStations(stations());
  ASSERT_TRUE(picked().append({2, 2, 123.5f, 0.0f}));
  allocate(10);
  w.xVar = 0;
  w.yVar = 1;
  w.zVar = 4;
  EXPECT_EQ(readWindowFieldData(collection, picked(), viewModel().isoSurfaces, kViewSection, w, set), 0);
  ASSERT_EQ(set.nPoints, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(set.x[i], 123.5f);
    EXPECT_EQ(set.inUse[i], 0);
  }
}

// SURFACE: one point per valid station from the iso-surface table, the
// longitude and latitude columns projected.
TEST_F(WindowFieldDataTest, SurfaceWindowsTakeTheIsoSurfaceTable) {
  openStations(stations());
  writableVariables(collection).isoVarCount = 5;
  // Rows: lon, lat, time, day of year, variable 4; two stations.
  viewModel().isoSurfaces.values = {-20.0f, -10.0f, 10.0f, 12.0f, 2001, 2001, 80, 81, 7.0f, kMiss};
  viewModel().isoSurfaces.valid = true;
  bromlet::proj.type = bromlet::kProjDefault;
  allocate(2);
  w.xVar = 0;
  w.yVar = 1;
  w.zVar = 4;
  EXPECT_EQ(readWindowFieldData(collection, picked(), viewModel().isoSurfaces, kViewSurface, w, set), 1);
  ASSERT_EQ(set.nPoints, 2);
  float x = -20.0f, y = 10.0f;
  bromlet::Project(&x, &y);
  EXPECT_FLOAT_EQ(set.x[0], x);
  EXPECT_FLOAT_EQ(set.y[0], y);
  EXPECT_FLOAT_EQ(set.value[0], 7.0f);
  EXPECT_EQ(set.inUse[1], 0);
}

TEST_F(WindowFieldDataTest, QuickGriddingGetsEvenNodesAndScaleLengths) {
  openStations(stations());
  allocate(10);
  w.xVar = 3;
  w.yVar = 2;
  w.zVar = 4;
  w.xMin = 35.0f;
  w.xMax = 36.0f;
  w.yMin = 0.0f;
  w.yMax = 10.0f;
  w.plotMode = 1;
  w.xScaleLength = 2.0f;
  w.yScaleLength = 4.0f;
  readWindowFieldData(collection, picked(), viewModel().isoSurfaces, kViewScatter, w, set);
  EXPECT_EQ(setupWindowGrid(set, w, "S", "T", "O2"), 1);
  const int nx = set.xAxis.nNodes;
  EXPECT_FLOAT_EQ(set.xAxis.nodes[0], 35.0f);
  EXPECT_FLOAT_EQ(set.xAxis.nodes[nx - 1], 36.0f);
  EXPECT_NEAR(set.xAxis.lengths[3], 0.02f, 1e-6);
  EXPECT_NEAR(set.yAxis.lengths[0], 0.4f, 1e-6);
  EXPECT_STREQ(set.title, "O2");
  EXPECT_STREQ(set.xtitle, "S");
  EXPECT_FLOAT_EQ(set.xmax, 36.0f);
  set.nPoints = 0;
  EXPECT_EQ(setupWindowGrid(set, w, nullptr, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace qel::test
