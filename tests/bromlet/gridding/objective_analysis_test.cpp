// Two-dimensional objective analysis: allocation, density-adapted axis grids,
// the scale transformation, tiles, Gaussian-weighted estimates, close points,
// outliers, packing and the covariance-based analysis, on small sets whose
// answers can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/lifecycle.h"
#include "bromlet/oa_detail.h"
#include "bromlet/objective_analysis.h"
#include "tests/bromlet/gridding/oa_test_sets.h"

using namespace bromlet;
using gridding_test::EvenAxis;
using gridding_test::kUnitAxis;
using gridding_test::Point;
using gridding_test::preparedSet;

namespace {

int findPoint(const OASet& set, float x, float y) {
  for (int k = 0; k < set.nPoints; ++k)
    if (set.x[k] == x && set.y[k] == y) return k;
  return -1;
}

struct Estimate {
  double value;
  float spread, dist2;
  int count;
};

Estimate estimateAt(const OASet& set, float xs, float ys, float L = 1.0f) {
  Estimate e{};
  e.value = OAEstimateValueT(xs, ys, L, L, &e.spread, &e.dist2, &e.count, &set);
  return e;
}

}  // namespace

TEST(OAAllocSet, GridSizesFollowTheExtents) {
  struct Case {
    float w, h;
    int maxNx;
    double perUnit;
    int nx, ny;
  };
  const Case cases[] = {
      {2.0f, 1.0f, 100, 20.0, 40, 20},   // the library's 20 nodes per unit
      {0.01f, 1.0f, 100, 20.0, 1, 1},    // too small for a node: one each
      {0.0f, 1.0f, 100, 20.0, 1, 1},     // no width at all: still one each
      {10.0f, 5.0f, 200, 30.0, 200, 100},  // the main program's 30 per unit, capped
      {5.0f, 2.5f, 200, 30.0, 150, 75},
      {5.0f, 5.0f, 200, 30.0, 150, 150},
  };
  for (const Case& c : cases) {
    OASet set;
    ASSERT_EQ(OAAllocSetWithDensity(&set, c.w, c.h, c.maxNx, 500, c.perUnit), 1) << c.w;
    EXPECT_EQ(set.xAxis.nNodes, c.nx) << c.w << " x " << c.h;
    EXPECT_EQ(set.yAxis.nNodes, c.ny) << c.w << " x " << c.h;
    EXPECT_EQ(set.xAxis.nodes.size(), size_t(c.nx));
    EXPECT_EQ(set.yAxis.lengths.size(), size_t(c.ny));
    EXPECT_EQ(set.field.size(), size_t(c.nx) * c.ny);
    EXPECT_EQ(set.relError.size(), size_t(c.nx) * c.ny);
    EXPECT_EQ(set.capacity, 500);
    EXPECT_EQ(set.inUse.size(), 500u);
    EXPECT_EQ(set.nPoints, 0);
  }
  OASet set;
  ASSERT_EQ(OAAllocSet(&set, 2.0f, 1.0f, 100, 500), 1);
  EXPECT_EQ(set.xAxis.nNodes, 40);
  EXPECT_EQ(set.yAxis.nNodes, 20);
}

TEST(OAAllocSet, RefusesWhatCannotBeHeldAndLeavesTheSetCleared) {
  OASet set;
  set.nPoints = 7;
  EXPECT_EQ(OAAllocSet(&set, 2.0f, 1.0f, 100, -1), 0);
  EXPECT_EQ(set.nPoints, 0);
  EXPECT_TRUE(set.x.empty());
  // 20 columns of 2e9 rows each do not fit the grid index.
  EXPECT_EQ(OAAllocSet(&set, 1.0f, 1.0e8f, 100, 10), 0);
  EXPECT_TRUE(set.field.empty());
  ASSERT_EQ(OAAllocSet(&set, 1.0f, 1.0f, 100, 10), 1);
  EXPECT_EQ(OAFreeSet(&set), 0);
  EXPECT_EQ(set.capacity, 0);
  EXPECT_TRUE(set.xAxis.nodes.empty());
}

TEST(OAAllocSet, PointsAloneThenTheGridAndPointsKeptForTheNextFilling) {
  OASet set;
  ASSERT_EQ(OAAllocPoints(&set, 500), 1);
  EXPECT_EQ(set.capacity, 500);
  EXPECT_EQ(set.value.size(), 500u);
  EXPECT_EQ(set.inUse.size(), 500u);
  EXPECT_TRUE(set.xScaled.empty()) << "the gridding arrays wait for OAAllocGrid";
  EXPECT_TRUE(set.field.empty());
  set.nPoints = 2;
  set.x[1] = 7.0f;
  ASSERT_EQ(OAAllocGrid(&set, 2.0f, 1.0f, 100, 20.0), 1);
  EXPECT_EQ(set.xAxis.nNodes, 40);
  EXPECT_EQ(set.yAxis.nNodes, 20);
  EXPECT_EQ(set.xScaled.size(), 500u);
  EXPECT_EQ(set.relError.size(), 800u);
  EXPECT_EQ(set.nPoints, 2) << "the points stay";
  EXPECT_EQ(set.x[1], 7.0f);

  // Filled again: the arrays keep their memory, the rest starts afresh.
  const float* memory = set.x.data();
  ASSERT_EQ(OAReusePoints(&set, 300), 1);
  EXPECT_EQ(set.x.data(), memory);
  EXPECT_EQ(set.nPoints, 0);
  EXPECT_EQ(set.capacity, 300);
  EXPECT_TRUE(set.field.empty());
  EXPECT_EQ(set.xAxis.nNodes, 0);
  ASSERT_EQ(OAReusePoints(&set, 800), 1);
  EXPECT_GE(set.weight.size(), 800u);
  EXPECT_GE(set.inUse.size(), 800u);
  EXPECT_EQ(OAReusePoints(&set, -1), 0);
  EXPECT_TRUE(set.x.empty());
}

TEST(OASetupAxisGrid, EvenDataGiveEvenNodesAndOneLengthScale) {
  std::vector<float> coords;
  for (int k = 0; k < 1000; ++k) coords.push_back((k + 0.5f) / 10.0f);  // 100 per tenth of 0..100
  float nodes[11], lengths[11];
  const double largest = OASetupAxisGrid(coords.data(), 1000, 0.0f, 100.0f, 10.0f, nodes, lengths, 11);
  for (int k = 0; k < 11; ++k) {
    EXPECT_NEAR(nodes[k], 10.0f * k, 1e-3) << k;
    EXPECT_NEAR(lengths[k], 10.0f, 1e-3) << k;  // 10 % of the range
  }
  EXPECT_NEAR(largest, 10.0, 1e-3);
}

TEST(OASetupAxisGrid, ARangeWithoutDataIsGriddedEvenly) {
  const float outside[3] = {-5.0f, 120.0f, xmiss};
  for (int n : {0, 3}) {
    float nodes[5], lengths[5];
    const double largest = OASetupAxisGrid(outside, n, 0.0f, 100.0f, 20.0f, nodes, lengths, 5);
    for (int k = 0; k < 5; ++k) {
      EXPECT_FLOAT_EQ(nodes[k], 25.0f * k) << n << ": " << k;
      EXPECT_FLOAT_EQ(lengths[k], 20.0f) << n << ": " << k;
    }
    EXPECT_DOUBLE_EQ(largest, 20.0);
  }
}

TEST(OASetupAxisGrid, DenseDataGetCloseNodesAndShortLengthScales) {
  // All data in the first tenth of the range.
  std::vector<float> coords;
  for (int k = 0; k < 200; ++k) coords.push_back(k * 0.05f);
  float nodes[21], lengths[21];
  const double largest = OASetupAxisGrid(coords.data(), 200, 0.0f, 100.0f, 5.0f, nodes, lengths, 21);
  EXPECT_FLOAT_EQ(nodes[0], 0.0f);
  EXPECT_FLOAT_EQ(nodes[20], 100.0f);
  float shortest = lengths[0];
  for (int k = 1; k < 21; ++k) {
    EXPECT_GT(nodes[k], nodes[k - 1]) << k;
    shortest = std::min(shortest, lengths[k]);
  }
  // The densest node gets 5 % of the range. The density's contrast is held
  // to 6 over its samples from -0.1 to 1.1; at the nodes a spike of data
  // leaves lengths about 2.4 times longer where there are no data.
  EXPECT_NEAR(shortest, 5.0f, 1e-3);
  EXPECT_GT(largest / shortest, 2.0);
  EXPECT_LE(largest / shortest, 6.0 + 1e-4);
  EXPECT_LT(nodes[1] - nodes[0], nodes[20] - nodes[19]);
  EXPECT_LT(lengths[0], lengths[20]);
}

TEST(OATransformCoord, PiecewiseLinearInsideAndContinuedOutside) {
  OASet set;
  set.xAxis.nNodes = 3;  // increasing, lengths 1, 2, 4
  set.xAxis.nodes = {0, 1, 3};
  set.xAxis.lengths = {1, 2, 4};
  set.xAxis.scaledNodes.assign(3, 0);
  set.yAxis.nNodes = 3;  // decreasing, lengths 4, 2, 1
  set.yAxis.nodes = {3, 1, 0};
  set.yAxis.lengths = {4, 2, 1};
  set.yAxis.scaledNodes.assign(3, 0);
  OAScaleTransformation(&set);
  EXPECT_FLOAT_EQ(set.xAxis.maxLength, 4);
  EXPECT_FLOAT_EQ(set.xAxis.invMaxLength, 0.25f);
  EXPECT_EQ(set.xAxis.scaledNodes, (std::vector<float>{0, 4, 8}));
  EXPECT_EQ(set.yAxis.scaledNodes, (std::vector<float>{0, -2, -4}));
  struct Case {
    const OAAxisGrid* axis;
    float c;
    double scaled;
  };
  const Case cases[] = {
      {&set.xAxis, 0.5f, 2},  {&set.xAxis, 2, 6},    {&set.xAxis, 0, 0},    {&set.xAxis, -1, -4},
      {&set.xAxis, 3, 8},     {&set.xAxis, 5, 10},   {&set.yAxis, 2, -1},   {&set.yAxis, 0.5f, -3},
      {&set.yAxis, 1, -2},    {&set.yAxis, -1, -8},  {&set.yAxis, 4, 1},    {&set.yAxis, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(OATransformCoord(c.c, *c.axis), c.scaled, 1e-6) << (c.axis == &set.xAxis ? "x " : "y ") << c.c;

  OAAxisGrid single;
  single.nNodes = 1;
  single.nodes = {2};
  single.lengths = {1};
  single.scaledNodes = {0};
  single.maxLength = 1;
  EXPECT_DOUBLE_EQ(OATransformCoord(5, single), 3);
  EXPECT_DOUBLE_EQ(OATransformCoord(-1, single), -3);
  EXPECT_DOUBLE_EQ(OATransformCoord(7.5f, OAAxisGrid{}), 7.5);
}

TEST(OAScaleTransformation, ScalesEveryPointAsTheTransformOfItsCoordinate) {
  // The points of a set are scaled together, the node beyond each found
  // from a table of slices of the node range: every scaled coordinate must
  // be the transform of the point's own coordinate, to the bit. Points on
  // nodes and on either side of them, beyond both ends, between nodes that
  // coincide, and coordinates that are no number, on a crowded axis grid by
  // data density (x) and on one with repeated nodes (y).
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<float> xs, ys;
  for (int k = 0; k < 3000; ++k) {
    xs.push_back(k % 3 == 0 ? 130.0f * u(gen) - 15.0f : 20.0f * u(gen));
    ys.push_back(12.0f * u(gen) - 1.0f);
  }
  OASet set;
  ASSERT_EQ(OAAllocSet(&set, 5.0f, 1.0f, 100, static_cast<int>(xs.size()) + 40), 1);
  OASetupAxisGrid(xs.data(), static_cast<int>(xs.size()), 0.0f, 100.0f, 5.0f, set.xAxis.nodes.data(),
                  set.xAxis.lengths.data(), set.xAxis.nNodes);
  const std::vector<float> yNodes = {0, 1, 1, 1, 2.5f, 4, 4, 7, 10, 10};
  for (int j = 0; j < set.yAxis.nNodes; ++j) {
    set.yAxis.nodes[j] = j < static_cast<int>(yNodes.size()) ? yNodes[j] : 10.0f + j;
    set.yAxis.lengths[j] = 1.0f + 0.1f * j;
  }
  for (int j = 0; j < 10; ++j) {
    const float node = set.xAxis.nodes[j * 9];
    for (const float c : {node, std::nextafter(node, -1e9f), std::nextafter(node, 1e9f)}) {
      xs.push_back(c);
      ys.push_back(yNodes[j]);
    }
  }
  xs.insert(xs.end(), {NAN, 1.0f, -1e30f, 1e30f, 0.0f, 100.0f, 50.0f, 100.5f, 0.25f, NAN});
  ys.insert(ys.end(), {1.0f, NAN, 1e30f, -1e30f, 10.0f, 4.0f, 1.0f, 0.0f, 11.0f, NAN});
  const int n = static_cast<int>(xs.size());
  std::copy(xs.begin(), xs.end(), set.x.begin());
  std::copy(ys.begin(), ys.end(), set.y.begin());
  set.nPoints = n;
  OAScaleTransformation(&set);
  const auto same = [](float a, double b) { return std::isnan(a) ? std::isnan(b) : a == static_cast<float>(b); };
  int differing = 0;
  for (int k = 0; k < n; ++k) {
    const bool x = same(set.xScaled[k], OATransformCoord(xs[k], set.xAxis));
    const bool y = same(set.yScaled[k], OATransformCoord(ys[k], set.yAxis));
    if ((!x || !y) && ++differing <= 10)
      ADD_FAILURE() << "point " << k << " at " << xs[k] << ", " << ys[k] << ": scaled " << set.xScaled[k] << ", "
                    << set.yScaled[k];
  }
  EXPECT_EQ(differing, 0);
}

TEST(OASortDataPoints, TilesReachOneWidthBeyondTheLastNode) {
  // 40 nodes 0..39 with length 1: tiles of width 1 from just before 0.
  const EvenAxis axis{0.0f, 39.0f, 40, 1.0f};
  const OASet set = preparedSet(axis, axis,
                                {{39, 39, 1}, {40, 0, 2}, {0, 0, 3}, {-0.5f, 5, 4}, {10.5f, 20.5f, 5}, {0.2f, 0.7f, 6}});
  EXPECT_EQ(set.nTilesX, 40);
  EXPECT_FLOAT_EQ(set.tileDx, 1.0f);
  EXPECT_FLOAT_EQ(set.tileX0, -1.0e-6f);
  ASSERT_EQ(set.nPoints, 4);  // (40, 0) and (-0.5, 5) are outside
  EXPECT_EQ(set.nSorted, 4);
  // Tile by tile, rows outer; points keep their order within a tile and
  // their values travel with them.
  EXPECT_EQ(set.value, (std::vector<float>{3, 6, 5, 1, 5, 6}));  // the last two are stale entries
  EXPECT_EQ(set.tileFirst[0][0], 0);
  EXPECT_EQ(set.tileLast[0][0], 1);
  EXPECT_EQ(set.tileFirst[10][20], 2);
  EXPECT_EQ(set.tileLast[10][20], 2);
  EXPECT_EQ(set.tileFirst[39][39], 3);
  EXPECT_EQ(set.tileLast[39][39], 3);
  EXPECT_EQ(set.tileLast[5][5], set.tileFirst[5][5] - 1);
  EXPECT_EQ(set.xScaled[3], 39.0f);
}

TEST(OAEstimateValueT, ASinglePointGivesItsValueAndErrorWithinReach) {
  // Length scale 1 and factor 1: d^2 = 4 r^2 in the first pass, r^2 in the
  // second and r^2 / 4 in the third; a point counts while d^2 < 10.
  const OASet set = preparedSet(kUnitAxis, kUnitAxis, {{5, 5, 7, 0.5f}});
  struct Case {
    float x, y;
    int count;
    float dist2;  // r^2 in units of the largest length scale
  };
  const Case cases[] = {
      {5, 5, 1, 0},     // on the point: found in the first pass, passes go on for a second point
      {6, 5.5f, 1, 1.25f},
      {7, 5, 1, 4},     // only the second pass reaches it
      {11, 5, 1, 36},   // only the third pass (d^2 = 9)
      {5, 10.9f, 1, 34.81f},  // d^2 = 8.70 in the third pass
      {12, 5, 0, 0},    // r^2 = 49: beyond every pass
      {5, 1000, 0, 0},  // search box beyond the tile area
  };
  for (const Case& c : cases) {
    const Estimate e = estimateAt(set, c.x, c.y);
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(e.count, c.count);
    if (c.count == 0) {
      EXPECT_EQ(e.value, 0.0);
      EXPECT_EQ(e.spread, 1.0e10f);
      EXPECT_EQ(e.dist2, 1.0e10f);
    } else {
      EXPECT_DOUBLE_EQ(e.value, 7.0);
      EXPECT_FLOAT_EQ(e.spread, 0.5f);
      EXPECT_NEAR(e.dist2, c.dist2, 1e-4);
    }
  }
}

TEST(OAEstimateValueT, TwoPointsAreWeightedByTheGaussianOfTheirDistance) {
  // Values 0 at x = 4 and 1 at x = 6: the estimate is the share of the second
  // point's weight w = e^(-d^2) (times 1 / error), d^2 = (a r)^2 with a = 2 in
  // the first pass and 1 in the second.
  struct Case {
    float x;
    float errorB;
    double a;  // the pass that suffices
  };
  const Case cases[] = {{5.0f, 1, 1},  // weights 2 e^-4 < 0.1 in the first pass
                        {5.25f, 1, 2}, {5.5f, 1, 2}, {4.5f, 1, 2},
                        {5.0f, 0.5f, 1},  // half the error: twice the weight
                        {5.7f, 1, 1},     // the first pass only reaches the second point
                        {3.5f, 1, 1}};
  for (const Case& c : cases) {
    const OASet set = preparedSet(kUnitAxis, kUnitAxis, {{4, 5, 0}, {6, 5, 1, c.errorB}});
    const Estimate e = estimateAt(set, c.x, 5);
    const double wA = std::exp(-std::pow(c.a * (c.x - 4.0), 2));
    const double wB = std::exp(-std::pow(c.a * (6.0 - c.x), 2)) / c.errorB;
    SCOPED_TRACE(testing::Message() << "x " << c.x << " error " << c.errorB);
    EXPECT_EQ(e.count, 2);
    EXPECT_NEAR(e.value, wB / (wA + wB), 2e-3);
    EXPECT_FLOAT_EQ(e.spread, std::sqrt(0.5f));  // values 0 and 1
    EXPECT_NEAR(e.dist2, ((c.x - 4.0) * (c.x - 4.0) + (6.0 - c.x) * (6.0 - c.x)) / 2.0, 1e-5);
  }
}

TEST(OAEstimateValueT, ReproducesALinearFieldWhereTheDataSurroundTheNodeEvenly) {
  std::vector<Point> lattice, flat;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const float x = i + 0.5f, y = j + 0.5f;
      lattice.push_back({x, y, 2.0f + 3.0f * x - y});
      flat.push_back({x, y, 5.0f});
    }
  const OASet linear = preparedSet(kUnitAxis, kUnitAxis, lattice);
  const OASet constant = preparedSet(kUnitAxis, kUnitAxis, flat);
  for (int ix = 0; ix <= 10; ++ix)
    for (int iy = 0; iy <= 10; ++iy) {
      SCOPED_TRACE(testing::Message() << "node " << ix << ", " << iy);
      const Estimate e = estimateAt(linear, float(ix), float(iy));
      if (ix >= 1 && ix <= 9 && iy >= 1 && iy <= 9) {
        EXPECT_NEAR(e.value, 2.0 + 3.0 * ix - iy, 1e-5);
      }
      const Estimate c = estimateAt(constant, float(ix), float(iy));
      EXPECT_NEAR(c.value, 5.0, 1e-6);
      EXPECT_FLOAT_EQ(c.spread, 0.0f);
    }
  // At the edge only the data on one side count: the estimate is the field
  // half a lattice step inside.
  EXPECT_NEAR(estimateAt(linear, 0, 5).value, 2.0 + 3.0 * 0.5 - 5.0, 1e-5);
}

namespace {

// The estimate as a plain loop over every point: the points of the tiles
// of the search box that lie within reach, one at a time, pass by pass,
// every sum in double.
Estimate plainEstimate(const OASet& s, float xs, float ys, float Lx, float Ly) {
  float ax = oa_detail::searchFactor(s.xAxis, Lx), ay = oa_detail::searchFactor(s.yAxis, Ly);
  Estimate e{};
  for (int pass = 0; pass < 3; ++pass, ax *= 0.5f, ay *= 0.5f) {
    int ixA, ixB, iyA, iyB;
    oa_detail::tileSpan(xs, 3.0f / ax, s.tileX0, s.tileDx, s.tileInvDx, kOATiles, &ixA, &ixB);
    oa_detail::tileSpan(ys, 3.0f / ay, s.tileY0, s.tileDy, s.tileInvDy, kOATiles, &iyA, &iyB);
    double W = 0, A = 0, C = 0, S1 = 0, S2 = 0, D = 0, E = 0;
    e.count = 0;
    for (int k = 0; k < s.nPoints; ++k) {
      const int ix = oa_detail::tileOf(s.xScaled[k], s.tileX0, s.tileInvDx, kOATiles);
      const int iy = oa_detail::tileOf(s.yScaled[k], s.tileY0, s.tileInvDy, kOATiles);
      if (!s.inUse[k] || ix < ixA || ix > ixB || iy < iyA || iy > iyB) continue;
      const float dx = std::fabs(xs - s.xScaled[k]), dy = std::fabs(ys - s.yScaled[k]);
      const float d2 = (ax * dx) * (ax * dx) + (ay * dy) * (ay * dy);
      if (!(d2 < 10.0f)) continue;
      const double w = oa_detail::tableWeight(ExpValue, d2);
      W += w;
      A += s.weight[k] * w;
      C += double(s.value[k]) * s.weight[k] * w;
      S1 += s.value[k];
      S2 += double(s.value[k]) * s.value[k];
      const double nx = double(dx) / s.xAxis.maxLength, ny = double(dy) / s.yAxis.maxLength;
      D += nx * nx + ny * ny;
      E += s.error[k];
      ++e.count;
    }
    e.value = C / A;
    e.dist2 = static_cast<float>(D / e.count);
    e.spread = static_cast<float>(e.count > 1 ? std::sqrt((S2 - S1 * S1 / e.count) / (e.count - 1)) : E);
    if (W >= 0.1 && e.count >= 2) break;
  }
  return e;
}

}  // namespace

TEST(OAEstimateValueT, TakesEveryPointWithinReachOfItsSearchBox) {
  // Random points, some flagged off, with errors of their own; search boxes
  // of several tiles (length factors 3 and 6), at nodes inside the field,
  // on tile edges and beyond it, where the estimate trims the rows of its box
  // to the circle of reach and sums them in blocks.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<Point> points;
  for (int k = 0; k < 3000; ++k) {
    Point p{100.0f * u(gen), 50.0f * u(gen), 10.0f + 5.0f * u(gen), 0.5f + u(gen)};
    p.inUse = k % 7 != 0;
    points.push_back(p);
  }
  const OASet set = preparedSet({0.0f, 100.0f, 41, 2.0f}, {0.0f, 50.0f, 21, 1.0f}, points);
  for (const float L : {3.0f, 6.0f})
    for (float xs = -10.0f; xs <= 110.0f; xs += 100.0f / 39.0f * 1.5f)
      for (float ys = -5.0f; ys <= 55.0f; ys += 50.0f / 39.0f * 2.5f) {
        SCOPED_TRACE(testing::Message() << "L " << L << " at " << xs << ", " << ys);
        const Estimate e = estimateAt(set, xs, ys, L), plain = plainEstimate(set, xs, ys, L, L);
        ASSERT_EQ(e.count, plain.count);
        if (plain.count > 0) {
          EXPECT_NEAR(e.value, plain.value, 1e-12 * std::fabs(plain.value));
        }
      }
}

TEST(OAEstimateValueT, GridsEveryOutputAsThePlainLoopDoes) {
  // A grid of every node, with length factors that differ between the axes
  // (the normalised distances then weigh x and y apart), points of their
  // own errors, a tenth of them flagged off, and three lone ones in a strip
  // along the top, where nodes find a single point (spread: its error).
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<Point> points = {{20.0f, 48.0f, 12.0f, 0.7f}, {60.0f, 47.0f, 13.0f, 1.3f}, {90.0f, 49.0f, 11.0f, 0.9f}};
  for (int k = 0; k < 2000; ++k) {
    const bool crowded = k % 2 == 0;
    Point p{(crowded ? 30.0f : 100.0f) * u(gen), (crowded ? 15.0f : 40.0f) * u(gen), 10.0f + 5.0f * u(gen),
            0.5f + u(gen)};
    p.inUse = k % 10 != 3;
    points.push_back(p);
  }
  const OASet set = preparedSet({0.0f, 100.0f, 41, 2.0f}, {0.0f, 50.0f, 21, 1.0f}, points);
  const auto near = [](double actual, double expected, double relative) {
    return std::fabs(actual - expected) <= relative * std::max(std::fabs(expected), 1e-6);
  };
  int compared = 0, single = 0;
  for (const auto& [Lx, Ly] : {std::pair{0.6f, 1.7f}, std::pair{2.5f, 0.8f}})
    for (int iy = 0; iy < set.yAxis.nNodes; ++iy)
      for (int ix = 0; ix < set.xAxis.nNodes; ++ix) {
        const float xs = set.xAxis.scaledNodes[ix], ys = set.yAxis.scaledNodes[iy];
        Estimate e{};
        e.value = OAEstimateValueT(xs, ys, Lx, Ly, &e.spread, &e.dist2, &e.count, &set);
        const Estimate plain = plainEstimate(set, xs, ys, Lx, Ly);
        SCOPED_TRACE(testing::Message() << "L " << Lx << " x " << Ly << " at node " << ix << ", " << iy);
        ASSERT_EQ(e.count, plain.count);
        if (plain.count == 0) continue;
        ++compared;
        single += plain.count == 1;
        EXPECT_TRUE(near(e.value, plain.value, 1e-12)) << e.value << " vs " << plain.value;
        EXPECT_TRUE(near(e.spread, plain.spread, 1e-6)) << e.spread << " vs " << plain.spread;
        EXPECT_TRUE(near(e.dist2, plain.dist2, 1e-6)) << e.dist2 << " vs " << plain.dist2;
      }
  EXPECT_GT(compared, 41 * 21);
  EXPECT_GT(single, 0);
}

TEST(OAEstimateValue, TransformsUserCoordinatesFirst) {
  EvenAxis x{0.0f, 100.0f, 11, 20.0f};  // scaled = user coordinates
  OASet set = preparedSet(x, kUnitAxis, {{30, 5, 2}, {50, 5, 4}});
  set.xAxis.lengths[3] = 10.0f;  // the interval 30..40 is stretched twice
  OAScaleTransformation(&set);
  OAInitializeTiles(&set);
  OASortDataPoints(&set);
  EXPECT_FLOAT_EQ(set.xScaled[findPoint(set, 50, 5)], 60.0f);
  float s1, d1, s2, d2;
  int c1, c2;
  const double user = OAEstimateValue(37.5f, 5, 1, 1, &s1, &d1, &c1, &set);
  const double scaled = OAEstimateValueT(45, 5, 1, 1, &s2, &d2, &c2, &set);
  EXPECT_EQ(c1, 2);
  EXPECT_DOUBLE_EQ(user, scaled);
  EXPECT_DOUBLE_EQ(user, 3.0);  // midway between the two in scaled distance
}

TEST(OAEstimateValueT, NoEstimateFromASetWithoutLengthScales) {
  const EvenAxis flat{0.0f, 10.0f, 11, 0.0f};
  const OASet set = preparedSet(flat, flat, {{5, 5, 1}, {5, 6, 2}});
  const Estimate e = estimateAt(set, 5, 5);
  EXPECT_EQ(e.count, 0);
  EXPECT_EQ(e.value, 0.0);
  EXPECT_EQ(e.spread, 1.0e10f);
}

TEST(OAFindVeryClosePoint, LooksInTheTileAndThenItsNeighbours) {
  OASet set = preparedSet(kUnitAxis, kUnitAxis, {{2.2f, 3.3f, 1}, {2.4f, 3.3f, 2}, {8, 8, 3}, {6, 6, 4, 1, false}});
  const int first = findPoint(set, 2.2f, 3.3f);
  const int second = findPoint(set, 2.4f, 3.3f);
  EXPECT_EQ(OAFindVeryClosePoint(2.2f, 3.3f, 0, 0, &set), first);
  EXPECT_EQ(OAFindVeryClosePoint(2.25f, 3.3f, 0.1f, 0.1f, &set), first);
  EXPECT_EQ(OAFindVeryClosePoint(2.36f, 3.3f, 0.1f, 0.1f, &set), second);
  EXPECT_EQ(OAFindVeryClosePoint(2.25f, 3.3f, 0.01f, 0.1f, &set), -1);  // nearest, but not close enough
  // The point at (8, 8) lies more than one tile from (9.5, 9.5).
  EXPECT_EQ(OAFindVeryClosePoint(9.5f, 9.5f, 100, 100, &set), -1);
  EXPECT_EQ(OAFindVeryClosePoint(8.2f, 8.1f, 100, 100, &set), findPoint(set, 8, 8));
  EXPECT_EQ(OAFindVeryClosePoint(6, 6, 100, 100, &set), -1);  // flagged off
}

TEST(OARemoveOutliers, FlagsOffPointsFarFromTheBilinearField) {
  OASet set = preparedSet(kUnitAxis, kUnitAxis,
                          {{2.5f, 3, 2.6f},     // 0.1 spreads off: kept
                           {2.5f, 3, 6.0f},     // 3.5 spreads off: flagged
                           {2.5f, 3, 5.4f},     // 2.9 spreads off: kept
                           {6, 7, 100},         // outside the window
                           {10.1f, 3, 100},     // in the window, beyond the last node
                           {3, 4, 100, 1, false}});
  for (int iy = 0; iy <= 10; ++iy)
    for (int ix = 0; ix <= 10; ++ix) {
      set.field[iy * 11 + ix] = float(ix);
      set.spread[iy * 11 + ix] = 1.0f;
    }
  EXPECT_EQ(OARemoveOutliers(&set, 3.0f, 0, 10.5f, 0, 5), 1);
  std::vector<float> kept;
  for (int k = 0; k < set.nPoints; ++k)
    if (set.inUse[k]) kept.push_back(set.value[k]);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<float>{2.6f, 5.4f, 100, 100}));
  EXPECT_EQ(OARemoveOutliers(&set, 3.0f, 0, 10.5f, 0, 5), 0);  // nothing more to remove
}

TEST(OAPackData, DropsFlaggedAndMissingPointsInOrder) {
  OASet set;
  gridding_test::setPoints(set, {{1, 1, 1}, {2, 2, xmiss}, {3, 3, 3, 1, false}, {4, 4, 4}, {5, 5, xmiss, 1, false}});
  EXPECT_EQ(OAPackData(&set), 3);
  ASSERT_EQ(set.nPoints, 2);
  EXPECT_EQ(set.x[0], 1.0f);
  EXPECT_EQ(set.x[1], 4.0f);
  EXPECT_EQ(set.value[1], 4.0f);
  OASet empty;
  empty.nPoints = -3;
  EXPECT_EQ(OAPackData(&empty), 0);
  EXPECT_EQ(empty.nPoints, 0);
}

TEST(OACovariance, IsAGaussianOfTheScaledDistance) {
  EXPECT_DOUBLE_EQ(OACovariance(1, 1, 2, 2, 3, 1, 1), 3.0);
  EXPECT_NEAR(OACovariance(0, 2, 0, 1, 1, 2, 0.5f), std::exp(-5.0), 1e-12);
}

namespace {

// Solves A x = b (n x n, row-major) by Gaussian elimination with partial pivoting.
std::vector<double> solve(std::vector<double> A, std::vector<double> b) {
  const int n = static_cast<int>(b.size());
  for (int c = 0; c < n; ++c) {
    int pivot = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A[r * n + c]) > std::fabs(A[pivot * n + c])) pivot = r;
    for (int k = 0; k < n; ++k) std::swap(A[c * n + k], A[pivot * n + k]);
    std::swap(b[c], b[pivot]);
    for (int r = c + 1; r < n; ++r) {
      const double f = A[r * n + c] / A[c * n + c];
      for (int k = c; k < n; ++k) A[r * n + k] -= f * A[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= A[r * n + k] * x[k];
    x[r] = s / A[r * n + r];
  }
  return x;
}

class ObjectiveAnalysis : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(initBromlet(nullptr), 1); }
  void TearDown() override { freeBromlet(); }
};

}  // namespace

TEST_F(ObjectiveAnalysis, SolvesTheCovarianceSystemOfTheResiduals) {
  OASet set = preparedSet(kUnitAxis, kUnitAxis,
                          {{2, 2, 20}, {3, 2, 21}, {2, 3, 22}, {3, 3, 20.5f}, {8, 8, 19}, {8.5f, 8, 23}});
  const int n = set.nPoints;
  // The matrix the analysis builds: covariances over one largest length
  // scale, plus on the diagonal the point's noise 0.1 (value - 13) over sd.
  std::vector<double> r(n), cov(n * n);
  double s1 = 0, s2 = 0;
  for (int k = 0; k < n; ++k) {
    r[k] = set.value[k] - OAEstimateValueT(set.xScaled[k], set.yScaled[k], 2, 2, nullptr, nullptr, nullptr, &set);
    s1 += r[k];
    s2 += r[k] * r[k];
  }
  const double sdExpected = std::sqrt((s2 - s1 * s1 / n) / (n - 1));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      cov[i * n + j] = std::exp(-std::pow(set.x[i] - set.x[j], 2) - std::pow(set.y[i] - set.y[j], 2)) +
                       (i == j ? 0.1 * (set.value[i] - 13.0) / sdExpected : 0.0);

  std::vector<float> C(n * n), alpha(n);
  float sd = 0;
  ASSERT_EQ(OAObjectASetup(&set, 0, C.data(), alpha.data(), &sd), 1);
  EXPECT_NEAR(sd, sdExpected, 1e-5);
  std::vector<double> rhs(n);
  for (int k = 0; k < n; ++k) rhs[k] = r[k] / sdExpected;
  const std::vector<double> expectedAlpha = solve(cov, rhs);
  for (int k = 0; k < n; ++k) EXPECT_NEAR(alpha[k], expectedAlpha[k], 1e-4) << k;
  for (int i = 0; i < n; ++i)  // C now holds the inverse
    for (int j = 0; j < n; ++j) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += cov[i * n + k] * C[k * n + j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-4) << i << ", " << j;
    }

  // The analysis error: sd far from every point, less near the data.
  float err = 0, dist2 = 0;
  const float far = OAObjectAEstimateT(100, 100, 1, 1, &err, &dist2, &set, C.data(), alpha.data(), sd, 1);
  EXPECT_FLOAT_EQ(err, sd);
  EXPECT_NEAR(far, 0.0f, 1e-6);
  const int at = findPoint(set, 8, 8);
  OAObjectAEstimateT(8, 8, 1, 1, &err, &dist2, &set, C.data(), alpha.data(), sd, 1);
  std::vector<double> c(n);
  for (int k = 0; k < n; ++k) c[k] = std::exp(-std::pow(8.0 - set.x[k], 2) - std::pow(8.0 - set.y[k], 2));
  const std::vector<double> z = solve(cov, c);
  double e = 1.0;
  for (int k = 0; k < n; ++k) e -= c[k] * z[k];
  EXPECT_NEAR(err, std::sqrt(e) * sd, 1e-4);
  EXPECT_LT(err, sd);
  // Without wantErr, err is the spread of the plain estimate at factor 1.
  OAObjectAEstimateT(8, 8, 1, 1, &err, &dist2, &set, C.data(), alpha.data(), sd, 0);
  float spread, plainDist2;
  int count;
  OAEstimateValueT(set.xScaled[at], set.yScaled[at], 1, 1, &spread, &plainDist2, &count, &set);
  EXPECT_FLOAT_EQ(err, spread);
  EXPECT_FLOAT_EQ(dist2, plainDist2);
}

TEST_F(ObjectiveAnalysis, RefusesSetsWithoutResidualSpread) {
  float C[4], alpha[2] = {-7, -7}, sd = -7;
  // One point: no standard deviation at all.
  OASet one = preparedSet(kUnitAxis, kUnitAxis, {{5, 5, 20}});
  EXPECT_EQ(OAObjectASetup(&one, 0, C, alpha, &sd), 0);
  // Two points out of each other's reach: each first guess is the point
  // itself, the residuals are all 0.
  OASet apart = preparedSet(kUnitAxis, kUnitAxis, {{0, 0, 20}, {10, 10, 25}});
  EXPECT_EQ(OAObjectASetup(&apart, 0, C, alpha, &sd), 0);
  EXPECT_EQ(alpha[0], -7.0f);
}
