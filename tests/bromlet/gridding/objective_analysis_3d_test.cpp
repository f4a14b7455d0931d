// Three-dimensional objective analysis: allocation, grids from the data
// density, 12 x 12 x 12 tiles, estimates and the station spreadsheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "bromlet/objective_analysis.h"
#include "bromlet/objective_analysis_3d.h"
#include "tests/support/test_paths.h"

using namespace bromlet;

namespace {

// Points on the lattice 0.5, 1.5, .., 9.5 along all three axes (ten per
// tenth of 0..10 along each), value f(x, y, z); ranges 0..10 and 11 nodes per
// axis with 10 % length scales, so that the axes come out even with length 1
// and scaled coordinates equal user coordinates.
void latticeSet(D3Set& set, const std::function<float(float, float, float)>& f) {
  ASSERT_EQ(D3AllocSet(&set, 11, 11, 11, 1000), 1);
  int k = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      for (int l = 0; l < 10; ++l, ++k) {
        set.x[k] = i + 0.5f;
        set.y[k] = j + 0.5f;
        set.z[k] = l + 0.5f;
        set.value[k] = f(set.x[k], set.y[k], set.z[k]);
        set.error[k] = 1.0f;
        set.weight[k] = 1.0f;
        set.inUse[k] = 1;
      }
  set.nPoints = k;
  set.xmin = set.ymin = set.zmin = 0;
  set.xmax = set.ymax = set.zmax = 10;
  ASSERT_EQ(D3GenerateGrid(&set, 10, 10, 10), 1);
}

}  // namespace

TEST(D3AllocSet, ZeroCountsGiveOneNodeEach) {
  D3Set set;
  ASSERT_EQ(D3AllocSet(&set, 0, -3, 0, 25), 1);
  EXPECT_EQ(set.xAxis.nNodes, 1);
  EXPECT_EQ(set.yAxis.nNodes, 1);
  EXPECT_EQ(set.zAxis.lengths.size(), 1u);
  EXPECT_EQ(set.field.size(), 1u);
  EXPECT_EQ(set.capacity, 25);
  EXPECT_EQ(set.zScaled.size(), 25u);
  ASSERT_EQ(D3AllocSet(&set, 4, 3, 2, 10), 1);
  EXPECT_EQ(set.relError.size(), 24u);
  EXPECT_EQ(D3AllocSet(&set, 2000, 2000, 2000, 10), 0);  // beyond the grid index
  EXPECT_TRUE(set.x.empty());
  EXPECT_EQ(set.capacity, 0);
  D3FreeSet(&set);
  EXPECT_EQ(set.xAxis.nNodes, 0);
}

TEST(D3GenerateGrid, EvenDataGiveEvenAxesAndTwelveTilesPerAxis) {
  D3Set set;
  latticeSet(set, [](float, float, float) { return 1.0f; });
  for (const OAAxisGrid* axis : {&set.xAxis, &set.yAxis, &set.zAxis})
    for (int i = 0; i < 11; ++i) {
      EXPECT_NEAR(axis->nodes[i], float(i), 1e-4) << i;
      EXPECT_NEAR(axis->lengths[i], 1.0f, 1e-4) << i;
      EXPECT_NEAR(axis->scaledNodes[i], float(i), 1e-3) << i;
    }
  EXPECT_NEAR(set.zGridMaxLength, 1.0f, 1e-4);
  EXPECT_EQ(set.nTilesZ, 12);
  EXPECT_FLOAT_EQ(set.tileY0, 0.0f);  // no margin before the first node
  EXPECT_NEAR(set.tileDx, 10.0f * 0.09090909f, 1e-4);
  EXPECT_EQ(set.nPoints, 1000);
  EXPECT_EQ(set.nSorted, 1000);
  // Tile by tile, z outermost: the first tile holds the points nearest the origin.
  EXPECT_EQ(set.tileFirst[0][0][0], 0);
  EXPECT_EQ(set.x[0], 0.5f);
  EXPECT_EQ(set.z[0], 0.5f);
  int kept = 0;
  for (int ix = 0; ix < 12; ++ix)
    for (int iy = 0; iy < 12; ++iy)
      for (int iz = 0; iz < 12; ++iz) kept += set.tileLast[ix][iy][iz] - set.tileFirst[ix][iy][iz] + 1;
  EXPECT_EQ(kept, 1000);
}

TEST(D3EstimateField, ReproducesLinearFieldsInsideTheData) {
  D3Set set;
  latticeSet(set, [](float x, float y, float z) { return 1.0f + 2.0f * x - y + 0.5f * z; });
  D3EstimateField(&set);
  for (int iz = 1; iz <= 9; ++iz)
    for (int iy = 1; iy <= 9; ++iy)
      for (int ix = 1; ix <= 9; ++ix) {
        const size_t node = (size_t(iz) * 11 + iy) * 11 + ix;
        ASSERT_NEAR(set.field[node], 1.0f + 2.0f * ix - iy + 0.5f * iz, 2e-3) << ix << ", " << iy << ", " << iz;
      }
  // The nearest lattice points lie half a step off in each coordinate.
  EXPECT_NEAR(set.relError[(5 * 11 + 5) * 11 + 5], 0.75f, 1e-3);
  float spread, dist2;
  int count;
  EXPECT_NEAR(D3EstimateValue(4.5f, 4.5f, 4.5f, 1, 1, 1, &spread, &dist2, &count, &set), 1 + 9 - 4.5 + 2.25, 2e-3);
  EXPECT_GE(count, 1);
}

TEST(D3EstimateValueT, PointsInOneTileAreOutOfReachFarAway) {
  D3Set set;
  latticeSet(set, [](float, float, float) { return 0.0f; });
  // Keep only a few points near the origin, all in tile (0, 0, 0).
  const float cluster[3][4] = {{0.1f, 0.2f, 0.3f, 4}, {0.3f, 0.1f, 0.2f, 6}, {0.2f, 0.3f, 0.1f, 5}};
  for (int k = 0; k < 3; ++k) {
    set.x[k] = cluster[k][0];
    set.y[k] = cluster[k][1];
    set.z[k] = cluster[k][2];
    set.value[k] = cluster[k][3];
  }
  set.nPoints = 3;
  D3ScaleTransformation(&set);
  D3SortDataPoints(&set);
  EXPECT_EQ(set.tileLast[0][0][0] - set.tileFirst[0][0][0], 2);
  float spread, dist2;
  int count;
  EXPECT_EQ(D3EstimateValueT(9.5f, 9.5f, 9.5f, 1, 1, 1, &spread, &dist2, &count, &set), 0.0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(spread, 1.0e10f);
  EXPECT_EQ(dist2, 1.0e10f);
  // Near the cluster: the mean of the three, their spread 1.
  EXPECT_NEAR(D3EstimateValueT(0.2f, 0.2f, 0.2f, 1, 1, 1, &spread, &dist2, &count, &set), 5.0, 1e-6);
  EXPECT_EQ(count, 3);
  EXPECT_NEAR(spread, 1.0f, 1e-5);
  // Out of reach of the first pass (d^2 = 4 r^2), within the second (d^2 =
  // r^2): the mean weighted by e^(-r^2).
  double weights = 0, sum = 0;
  for (const auto& p : cluster) {
    const double r2 = std::pow(2.0 - p[0], 2) + std::pow(0.2 - p[1], 2) + std::pow(0.2 - p[2], 2);
    weights += std::exp(-r2);
    sum += p[3] * std::exp(-r2);
  }
  EXPECT_NEAR(D3EstimateValueT(2.0f, 0.2f, 0.2f, 1, 1, 1, &spread, &dist2, &count, &set), sum / weights, 5e-3);
  EXPECT_EQ(count, 3);
}

TEST(D3WriteFieldQEL, WritesOneStationPerHorizontalNode) {
  D3Set set;
  ASSERT_EQ(D3AllocSet(&set, 2, 1, 3, 0), 1);
  set.xAxis.nodes = {-10.0f, 5.5f};
  set.yAxis.nodes = {45.0f};
  set.zAxis.nodes = {0.0f, 100.0f, 500.0f};
  for (int k = 0; k < 6; ++k) {
    set.field[k] = 2.0f + k;
    set.relError[k] = 0.25f * k;
  }
  std::strcpy(set.title, "Temperature [deg C]");
  std::strcpy(set.ztitle, "Depth [m]");
  qel::test::TempDir dir;
  const std::string path = dir.file("field.txt");
  ASSERT_EQ(D3WriteFieldQEL(path.c_str(), "CR1", "06/15/2001", &set), 0);
  // Node (ix, iy, iz) at (iz * ny + iy) * nx + ix: station 1 takes 0, 2, 4.
  EXPECT_EQ(qel::test::readFile(path),
            "Cruise\tStation\tType\tmon/day/yr\tLon (\xb0"
            "E)\tLat (\xb0"
            "N)\tBot. Depth [m]\tDepth [m]\tTemperature [deg C]\tError Temperature  [rel. units]\n"
            "CR1\t1\tB\t06/15/2001\t350\t45\t0\t0\t2\t0\n"
            "CR1\t1\tB\t06/15/2001\t350\t45\t0\t-100\t4\t0.5\n"
            "CR1\t1\tB\t06/15/2001\t350\t45\t0\t-500\t6\t1\n"
            "CR1\t2\tB\t06/15/2001\t5.5\t45\t0\t0\t3\t0.25\n"
            "CR1\t2\tB\t06/15/2001\t5.5\t45\t0\t-100\t5\t0.75\n"
            "CR1\t2\tB\t06/15/2001\t5.5\t45\t0\t-500\t7\t1.25\n");

  std::strcpy(set.title, "Oxygen");  // no units: the whole title
  ASSERT_EQ(D3WriteFieldQEL(path.c_str(), "", "", &set), 0);
  const std::string text = qel::test::readFile(path);
  EXPECT_NE(text.find("\tOxygen\tError Oxygen [rel. units]\n"), std::string::npos);
  EXPECT_EQ(D3WriteFieldQEL(dir.file("no/such/dir.txt").c_str(), "", "", &set), 1);
}
