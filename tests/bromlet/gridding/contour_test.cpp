// Contour tracing on tiny grids that show the known traps (a closed contour,
// boundary-started paths, a saddle cell, nodes on the level, flat regions,
// long paths), the crossing list routines, and the choice of round levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colormap.h"
#include "bromlet/contour.h"
#include "bromlet/lifecycle.h"

using namespace bromlet;

namespace {

using XY = std::pair<float, float>;
using Path = std::vector<XY>;

struct Grid {
  int nx, ny;
  std::vector<float> f;  // row j = 0 first
  std::vector<float> x, y;
};

// Node positions 0, 1, 2, ... on both axes.
Grid grid(int nx, int ny, std::vector<float> f) {
  Grid g{nx, ny, std::move(f), {}, {}};
  for (int i = 0; i < nx; ++i) g.x.push_back(float(i));
  for (int j = 0; j < ny; ++j) g.y.push_back(float(j));
  return g;
}

class Contour : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(initBromlet(nullptr), 1); }
  void TearDown() override {
    freeBromlet();
    VX = AxisSystem{};
    VY = AxisSystem{};
    Vcmap = ColorMap{};
  }

  // Every piece the tracer hands on, in user coordinates.
  static std::vector<Path> trace(const Grid& g, float level) {
    std::vector<Path> pieces;
    const int traced = CTtrace(g.f.data(), g.x.data(), g.nx, g.y.data(), g.ny, level, [&] {
      Path p;
      for (int k = 0; k < nVp; ++k) p.push_back({Vfp[2 * k], Vfp[2 * k + 1]});
      pieces.push_back(p);
    });
    EXPECT_EQ(traced, 1);
    return pieces;
  }

  static void expectPath(const Path& actual, const Path& expected, float tolerance = 1e-6f) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(actual[k].first, expected[k].first, tolerance) << "point " << k;
      EXPECT_NEAR(actual[k].second, expected[k].second, tolerance) << "point " << k;
    }
  }
};

}  // namespace

TEST_F(Contour, CrossingsAreListedRowByRowSideOneFirst) {
  Grid g = grid(3, 3, {0, 0, 0,  //
                       0, 1, 0,  //
                       0, 0, 0});
  int count = 0;
  GridCrossing* list = CTsetgs(g.f.data(), 0.5f, 3, 3, &count);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(count, 4);
  const int expected[4][3] = {{1, 0, 2}, {0, 1, 1}, {1, 1, 1}, {1, 1, 2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(list[k].i, expected[k][0]) << k;
    EXPECT_EQ(list[k].j, expected[k][1]) << k;
    EXPECT_EQ(list[k].side, expected[k][2]) << k;
  }
  std::free(list);
}

TEST_F(Contour, AClosedContourIsClosedByRepeatingItsFirstPoint) {
  const Grid g = grid(3, 3, {0, 0, 0,  //
                             0, 1, 0,  //
                             0, 0, 0});
  const std::vector<Path> paths = trace(g, 0.5f);
  ASSERT_EQ(paths.size(), 1u);
  // Counter-clockwise around the peak: the higher values stay on the left.
  expectPath(paths[0], {{1, 0.5f}, {1.5f, 1}, {1, 1.5f}, {0.5f, 1}, {1, 0.5f}});
}

TEST_F(Contour, AnOpenContourRunsFromBoundaryToBoundaryWithHigherValuesOnItsLeft) {
  const Grid ramp = grid(4, 3, {0, 1, 2, 3,  //
                                0, 1, 2, 3,  //
                                0, 1, 2, 3});
  VX.pix0 = 10;
  VX.pixPerUser = 100;
  VY.pix0 = 500;
  VY.pixPerUser = -100;
  std::vector<std::vector<int>> pixels;
  CTtrace(ramp.f.data(), ramp.x.data(), 4, ramp.y.data(), 3, 1.5f,
          [&] { pixels.emplace_back(Vip, Vip + 2 * nVp); });
  // Higher values to the east: the path starts at the top and heads south.
  expectPath(trace(ramp, 1.5f)[0], {{1.5f, 2}, {1.5f, 1}, {1.5f, 0}});
  ASSERT_EQ(pixels.size(), 1u);
  EXPECT_EQ(pixels[0], (std::vector<int>{160, 300, 160, 400, 160, 500}));

  // Reversed, it starts at the bottom and heads north.
  const Grid down = grid(4, 3, {3, 2, 1, 0,  //
                                3, 2, 1, 0,  //
                                3, 2, 1, 0});
  expectPath(trace(down, 1.5f)[0], {{1.5f, 0}, {1.5f, 1}, {1.5f, 2}});
}

TEST_F(Contour, BoundaryStartsComeBeforeEarlierInteriorCrossings) {
  const Grid g = grid(5, 3, {0, 0, 0, 0, 0,  //
                             0, 1, 0, 0, 0,  //
                             0, 0, 0, 1, 1});
  Grid work = g;
  int count = 0;
  GridCrossing* list = CTsetgs(work.f.data(), 0.5f, 5, 3, &count);
  ASSERT_NE(list, nullptr);
  const int start = CTstapth(work.f.data(), 5, 3, list, count, -1);
  ASSERT_GE(start, 0);
  EXPECT_EQ(list[start].i, 2);  // the top-row crossing, last in the list
  EXPECT_EQ(list[start].j, 2);
  EXPECT_EQ(list[start].side, kSideAlongX);
  EXPECT_EQ(start, count - 1);
  std::free(list);

  const std::vector<Path> paths = trace(g, 0.5f);
  ASSERT_EQ(paths.size(), 2u);
  expectPath(paths[0], {{2.5f, 2}, {3, 1.5f}, {4, 1.5f}});
  expectPath(paths[1], {{1, 0.5f}, {1.5f, 1}, {1, 1.5f}, {0.5f, 1}, {1, 0.5f}});
}

TEST_F(Contour, ASaddleCellPairsEachHighCornerWithItsOwnPath) {
  const Grid g = grid(2, 2, {1, 0,  //
                             0, 1});
  const std::vector<Path> paths = trace(g, 0.5f);
  ASSERT_EQ(paths.size(), 2u);
  expectPath(paths[0], {{0.5f, 0}, {0, 0.5f}});  // around corner (0, 0)
  expectPath(paths[1], {{0.5f, 1}, {1, 0.5f}});  // around corner (1, 1)
}

TEST_F(Contour, ASaddleEnteredFromAnySideTurnsTowardsItsHigherCorner) {
  // Two high blobs meet diagonally in the saddle cell (1..2, 1..2). The
  // first path comes down from the top into the saddle with the higher
  // values on its left (east) and leaves it by the right side, so that it
  // keeps only the corner (2, 2) on its left; the blob at (1, 1) gets a
  // closed path of its own. The same grid turned by quarter turns enters
  // the saddle from the other sides.
  Grid g = grid(4, 4, {0, 0, 0, 0,  //
                       0, 1, 0, 0,  //
                       0, 0, 1, 0,  //
                       0, 0, 1, 0});
  std::vector<Path> expected = {{{1.5f, 3}, {1.5f, 2}, {2, 1.5f}, {2.5f, 2}, {2.5f, 3}},
                                {{1, 0.5f}, {1.5f, 1}, {1, 1.5f}, {0.5f, 1}, {1, 0.5f}}};
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(testing::Message() << turn << " quarter turns");
    std::vector<Path> paths = trace(g, 0.5f);
    ASSERT_EQ(paths.size(), expected.size());
    std::vector<Path> open, closed;
    for (const Path& p : paths) (p.front() == p.back() ? closed : open).push_back(p);
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    expectPath(open[0], expected[0]);
    // The closed path may start elsewhere after a turn: compare it as a ring.
    Path ring(closed[0].begin(), closed[0].end() - 1);
    Path wantRing(expected[1].begin(), expected[1].end() - 1);
    const auto at = std::find(ring.begin(), ring.end(), wantRing[0]);
    ASSERT_NE(at, ring.end());
    std::rotate(ring.begin(), at, ring.end());
    expectPath(ring, wantRing);
    // A quarter turn counter-clockwise: (x, y) -> (ny - 1 - y, x).
    Grid turned = grid(g.ny, g.nx, std::vector<float>(g.f.size()));
    for (int j = 0; j < turned.ny; ++j)
      for (int i = 0; i < turned.nx; ++i) turned.f[j * turned.nx + i] = g.f[(g.ny - 1 - i) * g.nx + j];
    for (Path& p : expected)
      for (XY& point : p) point = {float(g.ny - 1) - point.second, point.first};
    g = turned;
  }
}

TEST_F(Contour, ANodeOnTheLevelIsMovedOffItInTheTracingCopyOnly) {
  Grid g = grid(4, 2, {0, 1, 2, 3,  //
                       0, 1, 2, 3});
  const std::vector<float> original = g.f;
  const std::vector<Path> paths = trace(g, 1.0f);
  EXPECT_EQ(g.f, original);  // the caller's grid is left as it was
  ASSERT_EQ(paths.size(), 1u);
  // The node at 1 became 0.99999: the level crosses just beyond it.
  const float x = 1.0f + (1.0f - 0.99999f) / (2.0f - 0.99999f);
  expectPath(paths[0], {{x, 1}, {x, 0}});

  // CTsetgs itself moves the node in the grid it is given.
  int count = 0;
  GridCrossing* list = CTsetgs(g.f.data(), 1.0f, 4, 2, &count);
  EXPECT_EQ(g.f[1], 0.99999f);
  EXPECT_EQ(g.f[5], 0.99999f);
  EXPECT_EQ(count, 2);
  std::free(list);
}

TEST_F(Contour, ANodeAtZeroOnTheLevelZeroStillGivesTheContour) {
  // 0 * 0.99999 is still 0; the node moves to the next float below instead,
  // so the contour through it is not lost.
  Grid g = grid(3, 2, {-1, 0, 1,  //
                       -1, 0, 1});
  const std::vector<Path> paths = trace(g, 0.0f);
  ASSERT_EQ(paths.size(), 1u);
  expectPath(paths[0], {{1, 1}, {1, 0}});
  int count = 0;
  GridCrossing* list = CTsetgs(g.f.data(), 0.0f, 3, 2, &count);
  EXPECT_LT(g.f[1], 0.0f);
  EXPECT_EQ(count, 2);
  std::free(list);
}

TEST_F(Contour, FlatRegions) {
  // All nodes equal, away from the level: nothing to trace.
  EXPECT_TRUE(trace(grid(3, 3, std::vector<float>(9, 3.0f)), 5.0f).empty());
  // All nodes on the level: all move below it, nothing crosses.
  EXPECT_TRUE(trace(grid(3, 3, std::vector<float>(9, 5.0f)), 5.0f).empty());
  // A plateau on the level inside higher ground: one closed path hugging the
  // plateau, clockwise so that the higher ground stays on its left.
  const Grid g = grid(4, 4, {2, 2, 2, 2,  //
                             2, 1, 1, 2,  //
                             2, 1, 1, 2,  //
                             2, 2, 2, 2});
  const std::vector<Path> paths = trace(g, 1.0f);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].size(), 9u);
  EXPECT_EQ(paths[0].front(), paths[0].back());
  double area = 0;  // shoelace: negative for clockwise
  for (size_t k = 0; k + 1 < paths[0].size(); ++k) {
    const auto [x0, y0] = paths[0][k];
    const auto [x1, y1] = paths[0][k + 1];
    EXPECT_GE(x0, 1.0f - 1e-4f);
    EXPECT_LE(x0, 2.0f + 1e-4f);
    EXPECT_GE(y0, 1.0f - 1e-4f);
    EXPECT_LE(y0, 2.0f + 1e-4f);
    area += double(x0) * y1 - double(x1) * y0;
  }
  EXPECT_LT(area, 0.0);
}

TEST_F(Contour, EveryCrossingIsUsedOnceWithTheHigherNodeOnTheLeft) {
  const int nx = 31, ny = 23;
  std::vector<float> f(nx * ny);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) f[j * nx + i] = std::sin(0.37f * i) + std::cos(0.23f * j + 0.4f) + 0.01f * i;
  const Grid g = grid(nx, ny, f);
  for (float level : {-1.1f, -0.4f, 0.3f, 0.7f, 1.3f}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    std::vector<float> copy = f;
    int crossings = 0;
    std::free(CTsetgs(copy.data(), level, nx, ny, &crossings));
    const std::vector<Path> paths = trace(g, level);
    int points = 0, closed = 0;
    for (const Path& p : paths) {
      points += static_cast<int>(p.size());
      if (p.front() == p.back()) ++closed;
      for (size_t k = 0; k + 1 < p.size(); ++k) {
        const auto [ax, ay] = p[k];
        const auto [bx, by] = p[k + 1];
        for (const auto& [px, py] : {p[k], p[k + 1]}) {
          // The crossed side of the point and its higher node.
          const bool alongX = py == std::floor(py);
          const int i = static_cast<int>(std::floor(px)), j = static_cast<int>(std::floor(py));
          const int i2 = alongX ? i + 1 : i, j2 = alongX ? j : j + 1;
          const bool firstHigher = f[j * nx + i] > f[j2 * nx + i2];
          const float hx = float(firstHigher ? i : i2), hy = float(firstHigher ? j : j2);
          const double cross = double(bx - ax) * (hy - ay) - double(by - ay) * (hx - ax);
          EXPECT_GT(cross, 0.0) << "segment " << k << " of a path of " << p.size();
        }
      }
    }
    EXPECT_EQ(points, crossings + closed);
  }
}

TEST_F(Contour, LongPathsComeInPiecesThatShareTheirEnds) {
  const int ny = 2501;
  std::vector<float> f;
  for (int j = 0; j < ny; ++j) {
    f.push_back(0.0f);
    f.push_back(1.0f);
  }
  const std::vector<Path> pieces = trace(grid(2, ny, f), 0.5f);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].size(), 1001u);
  EXPECT_EQ(pieces[1].size(), 1001u);
  EXPECT_EQ(pieces[2].size(), 501u);
  EXPECT_EQ(pieces[0].front(), XY(0.5f, 2500.0f));
  EXPECT_EQ(pieces[0].back(), pieces[1].front());
  EXPECT_EQ(pieces[1].back(), pieces[2].front());
  EXPECT_EQ(pieces[2].back(), XY(0.5f, 0.0f));
}

TEST_F(Contour, PathPointsStopAtTheBufferLimit) {
  const Grid g = grid(2, 1, {0, 1});
  nVp = kContourPathPoints;
  CTaddpoi(g.f.data(), 0.5f, g.x.data(), 2, g.y.data(), 1, CTposition(0, 0), kSideAlongX);
  EXPECT_EQ(nVp, kContourPathPoints);
  nVp = 0;
  CTaddpoi(g.f.data(), 0.25f, g.x.data(), 2, g.y.data(), 1, CTposition(0, 0), kSideAlongX);
  EXPECT_EQ(nVp, 1);
  EXPECT_FLOAT_EQ(Vfp[0], 0.25f);
}

TEST_F(Contour, CrossingLookupsSearchOnlyTheirWindow) {
  GridCrossing list[5] = {{0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {1, 0, 2}, {0, 1, 1}};
  struct Case {
    int i, j, side, lo, hi, found;
  };
  const Case cases[] = {
      {0, 0, 2, 0, 4, 1},    {0, 0, 2, 2, 4, -1},  // outside the window
      {0, 1, 1, -9, 99, 4},                          // window clamped to the list
      {1, 0, 1, 0, 4, -1},                           // a used entry is not found
      {-1, 0, 1, 0, 4, -1},  {0, -1, 1, 0, 4, -1},  // the not-found marker as an index
      {0, 0, 0, 0, 4, -1},                           // side 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(CTfindi(c.i, c.j, c.side, list, 5, c.lo, c.hi, -1), c.found)
        << c.i << ", " << c.j << ", " << c.side << " in " << c.lo << ".." << c.hi;
  EXPECT_EQ(CTpackgs(list, 5), 4);
  EXPECT_EQ(list[2].i, 1);
  EXPECT_EQ(list[2].side, 2);
  EXPECT_EQ(list[3].j, 1);
}

TEST_F(Contour, RefusesGridsItCannotIndexAndWorksOnlyWithThePointBuffers) {
  float f[4] = {0, 1, 0, 1}, x[2] = {0, 1}, y[2] = {0, 1};
  int count = 7;
  EXPECT_EQ(CTsetgs(f, 0.5f, kContourMaxNodes + 1, 1, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(CTtrace(f, x, 2, y, 0, 0.5f, [] {}), 0);
  freeBromlet();
  int calls = 0;
  EXPECT_EQ(CTtrace(f, x, 2, y, 2, 0.5f, [&] { ++calls; }), 0);
  EXPECT_EQ(calls, 0);
}

TEST_F(Contour, SelectLinesChoosesRoundLevelsBeyondThePreviousOne) {
  // A linear colour map over 0..16: grey level g stands for 16 g.
  CMapInitialize(0, 16, 0, 0);
  struct Case {
    float g1, g2;
    int wanted;
    float vmin;
    float first, step, last;
  };
  const Case cases[] = {
      {0, 0.625f, 10, -5, 0, 2, 10},    // 0..10: 10 steps lie in 10..12, so 2
      {0, 0.625f, 10, -1.9f, 2, 2, 10},  // the first level moves past vmin
      {0, 0.625f, 10, 0, 2, 2, 10},
      {0, 0.625f, 10, 1.9f, 2, 2, 10},
      {0, 0.625f, 10, 2, 4, 2, 10},
      {0, 0.625f, 20, -5, 0, 1, 10},    // fewer steps than wanted: 1 stays
      {0, 0.625f, 4, -5, 0, 5, 10},     // more than wanted + 2: times 5
      {0.625f, 0, 10, 15, 10, -2, 0},   // a falling range: negative step
      {0.625f, 0, 10, 9, 8, -2, 0},
      {0.25f, 0.25f, 10, -5, 1, 1, 0},  // no range: the defaults
  };
  for (const Case& c : cases) {
    float first, step, last;
    CTSelectLines(c.g1, c.g2, c.wanted, c.vmin, &first, &step, &last);
    SCOPED_TRACE(testing::Message() << c.g1 << " .. " << c.g2 << " wanted " << c.wanted << " vmin " << c.vmin);
    EXPECT_FLOAT_EQ(first, c.first);
    EXPECT_FLOAT_EQ(step, c.step);
    EXPECT_FLOAT_EQ(last, c.last);
  }
}

TEST(ContourRecords, HoldEightAndSevenWords) {
  EXPECT_EQ(sizeof(ContourLevel), 32u);
  EXPECT_EQ(sizeof(ContourLabel), 28u);
  EXPECT_EQ(CToutpthFormat, 0);
  EXPECT_EQ(CTposition(3, 7), (7 << 16) | 3);
}
