// Gridding of window data: a plane comes back at the grid nodes, quick
// gridding's weights and empty cells, and Escape with its question.
#include "bromlet/objective_analysis.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/windows/gridding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "bromlet/contour.h"
#include "bromlet/lifecycle.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_field_data.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

constexpr float kA = 0.25f, kB = -0.4f, kC = 12.0f;
float plane(float x, float y) { return kA * x + kB * y + kC; }

class GriddingTest : public ::testing::Test {
 protected:
  GriddingTest() : host(dir.path()) {
    window.xMin = 0.0f;
    window.xMax = 100.0f;
    window.yMin = 0.0f;
    window.yMax = 45.0f;
    window.xLengthCm = 10.0f;
    window.yLengthCm = 5.0f;
    window.xScaleLength = 6.0f;
    window.yScaleLength = 6.0f;
  }
  ~GriddingTest() override { bromlet::OAFreeSet(&set); }

  // A set with a grid of 21 x 10 nodes over the window, 5 units apart.
  void allocate(int points) { ASSERT_EQ(bromlet::OAAllocSet(&set, 1.06f, 0.51f, 21, points), 1); }
  void add(float x, float y, float value) {
    const auto k = static_cast<size_t>(set.nPoints++);
    set.x[k] = x;
    set.y[k] = y;
    set.value[k] = value;
    set.error[k] = set.weight[k] = 1.0f;
    set.inUse[k] = 1;
  }
  // Points of the plane on a lattice at half the node spacing.
  void latticeOfPlane() {
    allocate(41 * 19);
    for (int j = 0; j <= 18; ++j)
      for (int i = 0; i <= 40; ++i) add(2.5f * i, 2.5f * j, plane(2.5f * i, 2.5f * j));
  }
  float node(int a, int b) const { return set.field[static_cast<size_t>(b) * set.xAxis.nNodes + a]; }

  test::TempDir dir;
  HeadlessCollectionHost host;
  WindowSettings window;
  bromlet::OASet set;
};

// Weighted-mean gridding gives the plane at the inner nodes within the
// spread of the values it used (the analysis' own error); quick gridding
// gathers each point into the nodes of a window truncated towards lower
// nodes, which shifts it by less than half a node step of the plane.
TEST_F(GriddingTest, BothModesReproduceAPlaneAtTheInnerNodes) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    bromlet::OAFreeSet(&set);
    latticeOfPlane();
    window.plotMode = mode;
    ASSERT_EQ(setupWindowGrid(set, window, "x", "y", "z"), set.nPoints);
    ASSERT_EQ(gridWindowData(set, window, host, host.runStatus()), 1);
    const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
    ASSERT_EQ(nx, 21);
    ASSERT_EQ(ny, 10);
    for (int b = 2; b < ny - 2; ++b)
      for (int a = 2; a < nx - 2; ++a) {
        const float x = set.xAxis.nodes[a], y = set.yAxis.nodes[b];
        const size_t c = static_cast<size_t>(b) * nx + a;
        const float tolerance = mode == 2 ? set.spread[c] : 0.5f * 5.0f * (std::fabs(kA) + std::fabs(kB));
        EXPECT_NEAR(node(a, b), plane(x, y), tolerance) << "node " << a << ", " << b;
      }
  }
}

// Scattered points: the weighted-mean estimate lies within the spread of the
// values it used (the analysis' own error) of the plane.
TEST_F(GriddingTest, WeightedMeanOfScatteredPointsStaysWithinItsSpread) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> ux(0.0f, 100.0f), uy(0.0f, 45.0f);
  allocate(3000);
  for (int i = 0; i < 3000; ++i) {
    const float x = ux(random), y = uy(random);
    add(x, y, plane(x, y));
  }
  window.plotMode = 2;
  ASSERT_GT(setupWindowGrid(set, window, "x", "y", "z"), 0);
  ASSERT_EQ(gridWindowData(set, window, host, host.runStatus()), 1);
  const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
  for (int b = 1; b < ny - 1; ++b)
    for (int a = 1; a < nx - 1; ++a) {
      const size_t c = static_cast<size_t>(b) * nx + a;
      const float truth = plane(set.xAxis.nodes[a], set.yAxis.nodes[b]);
      EXPECT_LT(set.spread[c], 1.0e9f);
      EXPECT_LE(std::fabs(set.field[c] - truth), set.spread[c] + 1e-3f) << "node " << a << ", " << b;
    }
}

// The contour of a level of the gridded plane runs where the plane has it.
TEST_F(GriddingTest, ContoursOfTheGriddedPlaneLieOnItsLevelLines) {
  ASSERT_EQ(bromlet::initBromlet(nullptr), 1);
  latticeOfPlane();
  window.plotMode = 2;
  setupWindowGrid(set, window, "x", "y", "z");
  ASSERT_EQ(gridWindowData(set, window, host, host.runStatus()), 1);
  for (float level : {8.0f, 12.0f, 16.0f}) {
    int points = 0;
    ASSERT_EQ(bromlet::CTtrace(set.field.data(), set.xAxis.nodes.data(), set.xAxis.nNodes, set.yAxis.nodes.data(),
                               set.yAxis.nNodes, level,
                               [&] {
                                 for (int i = 0; i < bromlet::nVp; ++i) {
                                   const float x = bromlet::Vfp[2 * i], y = bromlet::Vfp[2 * i + 1];
                                   // Nodes near the edges see points on one side only.
                                   if (x < 10.0f || x > 90.0f || y < 10.0f || y > 35.0f) continue;
                                   ++points;
                                   EXPECT_NEAR(plane(x, y), level, 0.1f);  // the gridding error of the plane
                                 }
                               }),
              1);
    EXPECT_GT(points, 3) << "level " << level;
  }
  bromlet::freeBromlet();
}

TEST_F(GriddingTest, QuickGriddingWeightsAndEmptyCells) {
  allocate(4);
  window.plotMode = 1;
  window.xScaleLength = window.yScaleLength = 2.0f;
  add(50.0f, 25.0f, 7.0f);  // exactly on node (10, 5)
  add(10.0f, 10.0f, 99.0f);
  set.inUse[1] = 0;  // flagged off: contributes nothing
  setupWindowGrid(set, window, "", "", "");
  ASSERT_EQ(gridWindowData(set, window, host, host.runStatus()), 1);
  const int nx = set.xAxis.nNodes;
  ASSERT_FLOAT_EQ(set.xAxis.nodes[10], 50.0f);
  const size_t on = static_cast<size_t>(5) * nx + 10;
  EXPECT_FLOAT_EQ(set.field[on], 7.0f);
  EXPECT_FLOAT_EQ(set.spread[on], 1.0f);
  EXPECT_FLOAT_EQ(set.relError[on], 0.0f);
  // Far from the point: no estimate.
  const size_t far = static_cast<size_t>(1) * nx + 2;
  EXPECT_FLOAT_EQ(set.field[far], 0.0f);
  EXPECT_FLOAT_EQ(set.spread[far], 1.0e10f);
  EXPECT_FLOAT_EQ(set.relError[far], 1.0e10f);
}

// Before normalising, the node under a point holds its weight 4 + 4 = 8.
TEST_F(GriddingTest, APointOnANodeGivesItTheWeightEight) {
  allocate(1);
  window.plotMode = 1;
  add(50.0f, 25.0f, 1.0f);
  setupWindowGrid(set, window, "", "", "");
  // Escape pressed during the normalisation, answered Yes: the sums stay.
  test::ScriptedPrompter prompter;
  prompter.answer("&Yes");
  int calls = 0;
  host.onEvents = [&](int) {
    if (++calls == 2) host.runStatus().setAbortFlag(true);
  };
  EXPECT_EQ(gridWindowData(set, window, host, host.runStatus()), 0);
  EXPECT_FLOAT_EQ(set.spread[static_cast<size_t>(5) * set.xAxis.nNodes + 10], 8.0f);
}

TEST_F(GriddingTest, EscapeAnsweredNoGoesOnAndYesStops) {
  for (const char* answer : {"&No", "&Yes"}) {
    SCOPED_TRACE(answer);
    bromlet::OAFreeSet(&set);
    latticeOfPlane();
    window.plotMode = 1;
    setupWindowGrid(set, window, "", "", "");
    test::ScriptedPrompter prompter;
    prompter.answer(answer);
    host.runStatus().setAbortFlag(false);
    host.onEvents = [&](int calls) {
      if (calls == 1) host.runStatus().setAbortFlag(true);
    };
    const int expected = std::string(answer) == "&No" ? 1 : 0;
    EXPECT_EQ(gridWindowData(set, window, host, host.runStatus()), expected);
    ASSERT_EQ(prompter.prompts().size(), 1u);
    EXPECT_EQ(prompter.prompts()[0].caption, "Gridding (Fast) ...");
  }
  host.onEvents = nullptr;
}

TEST_F(GriddingTest, WeightedMeanGriddingStopsAtEscapeWithoutAQuestion) {
  latticeOfPlane();
  window.plotMode = 2;
  setupWindowGrid(set, window, "", "", "");
  test::ScriptedPrompter prompter;
  host.onEvents = [&](int) { host.runStatus().setAbortFlag(true); };
  EXPECT_EQ(gridWindowData(set, window, host, host.runStatus()), 0);
  EXPECT_TRUE(prompter.prompts().empty());
  host.onEvents = nullptr;
}

TEST_F(GriddingTest, NoGriddingForSymbolsNumbersOrAnEmptySet) {
  allocate(1);
  add(1.0f, 1.0f, 1.0f);
  for (int mode : {0, 4}) {
    window.plotMode = mode;
    EXPECT_EQ(gridWindowData(set, window, host, host.runStatus()), 0);
  }
  set.nPoints = 0;
  window.plotMode = 1;
  EXPECT_EQ(gridWindowData(set, window, host, host.runStatus()), 0);
}

}  // namespace
}  // namespace qel
