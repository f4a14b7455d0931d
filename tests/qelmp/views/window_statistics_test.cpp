// Window statistics against the values computed from the samples directly.
#include "bromlet/objective_analysis.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "bromlet/constants.h"
#include "tests/support/missing_value.h"

namespace qel {
namespace {

using test::kMiss;


// Checks the means, deviations, extremes and regression line that calcWindowStatistics derives
// from a set of points and the axis limits of a window. Each test fills the set through points(),
// runs the calculation and reads the record, whose indices 0, 1 and 2 stand for x, y and z.
// Expected values are computed directly from the same samples or are simple enough to work out by
// hand. The fixture owns the set's storage and frees it in its destructor.
class WindowStatisticsTest : public ::testing::Test {
 protected:
  WindowStatisticsTest() {
    window.xMin = 0.0f;
    window.xMax = 10.0f;
    window.yMin = 0.0f;
    window.yMax = 20.0f;
  }
  ~WindowStatisticsTest() override { bromlet::OAFreeSet(&set); }
  // Replaces the contents of the set, freeing the old storage first so that a second call does not
  // leak. A failed ASSERT in here returns from this helper alone; the calling test would go on.
  void points(const std::vector<std::array<float, 3>>& xyz) {
    bromlet::OAFreeSet(&set);
    ASSERT_EQ(bromlet::OAAllocSet(&set, 1.0f, 1.0f, 10, static_cast<int>(xyz.size()) + 1), 1);
    for (const auto& p : xyz) {
      const auto k = static_cast<size_t>(set.nPoints++);
      set.x[k] = p[0];
      set.y[k] = p[1];
      set.value[k] = p[2];
      set.inUse[k] = 1;
    }
  }
  WindowSettings window;
  bromlet::OASet set;
  WindowStatistics record;
};

// Two-pass sums in double precision over the points inside the window.
TEST_F(WindowStatisticsTest, MeansDeviationsAndRegressionEqualTheDirectComputation) {
  // The fixed seed makes runs repeatable. The expectations are computed from the drawn samples, so
  // they hold for whatever sequence the library's distributions give.
  std::mt19937 random(5);
  std::normal_distribution<float> noise(0.0f, 0.7f);
  // Drawing x from -2 to 12 puts some points on either side of the window's 0 to 10, so that means
  // and extremes rest on different points.
  std::uniform_real_distribution<float> ux(-2.0f, 12.0f);
  std::vector<std::array<float, 3>> xyz;
  for (int i = 0; i < 400; ++i) {
    const float x = ux(random);
    // Every seventh z value is missing, 58 of the 400, while x and y of those points stay valid.
    xyz.push_back({x, 3.0f + 1.5f * x + noise(random), i % 7 == 0 ? kMiss : 0.1f * static_cast<float>(i)});
  }
  points(xyz);
  calcWindowStatistics(record, set, window);
  std::vector<double> xs, ys, zs;
  double xMin = 1e30, xMax = -1e30;
  for (const auto& p : xyz) {
    // The extremes are taken before the window test below, as they cover the points outside too.
    xMin = std::min<double>(xMin, p[0]);
    xMax = std::max<double>(xMax, p[0]);
    // Points on the border count as inside.
    if (p[0] < 0 || p[0] > 10 || p[1] < 0 || p[1] > 20) continue;
    xs.push_back(p[0]);
    ys.push_back(p[1]);
    // A missing z drops the point from the z statistics alone. It stays in xs and ys, which must
    // remain paired for the regression.
    if (p[2] != kMiss) zs.push_back(p[2]);
  }
  const auto meanOf = [](const std::vector<double>& v) {
    double s = 0;
    for (double a : v) s += a;
    return s / static_cast<double>(v.size());
  };
  const auto sdevOf = [&](const std::vector<double>& v) {
    const double m = meanOf(v);
    double s = 0;
    for (double a : v) s += (a - m) * (a - m);
    // The deviation divides by n - 1, whereas the residual at the end of this test divides by n.
    return std::sqrt(s / static_cast<double>(v.size() - 1));
  };
  EXPECT_NEAR(record.mean[0], meanOf(xs), 1e-4);
  EXPECT_NEAR(record.mean[1], meanOf(ys), 1e-4);
  EXPECT_NEAR(record.mean[2], meanOf(zs), 1e-3);
  EXPECT_NEAR(record.stdDev[0], sdevOf(xs), 1e-3);
  EXPECT_NEAR(record.stdDev[1], sdevOf(ys), 1e-3);
  EXPECT_NEAR(record.stdDev[2], sdevOf(zs), 1e-2);
  EXPECT_FLOAT_EQ(record.min[0], static_cast<float>(xMin)) << "extremes over all points";
  EXPECT_FLOAT_EQ(record.max[0], static_cast<float>(xMax));
  // Least squares y = a + b x over the inside points.
  const double mx = meanOf(xs), my = meanOf(ys);
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < xs.size(); ++i) {
    sxy += (xs[i] - mx) * (ys[i] - my);
    sxx += (xs[i] - mx) * (xs[i] - mx);
    syy += (ys[i] - my) * (ys[i] - my);
  }
  const double b = sxy / sxx, a = my - b * mx;
  double residuals = 0;
  for (size_t i = 0; i < xs.size(); ++i) residuals += std::pow(ys[i] - (a + b * xs[i]), 2);
  EXPECT_EQ(record.pointCount, static_cast<int>(xs.size()));
  EXPECT_NEAR(record.slope, b, 1e-3);
  EXPECT_NEAR(record.intercept, a, 1e-3);
  EXPECT_NEAR(record.correlation, sxy / std::sqrt(sxx * syy), 1e-4);
  EXPECT_NEAR(record.rmsResidual, std::sqrt(residuals / static_cast<double>(xs.size())), 1e-3);
}

// Both points miss the window in x. The extremes stay missing as well, although they otherwise
// count points outside: without a point inside nothing is computed.
TEST_F(WindowStatisticsTest, NoPointInsideLeavesEverythingUnset) {
  points({{20.0f, 5.0f, 1.0f}, {-1.0f, 5.0f, 2.0f}});
  calcWindowStatistics(record, set, window);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(record.mean[i], kMiss);
    EXPECT_EQ(record.stdDev[i], kMiss);
    EXPECT_EQ(record.min[i], kMiss);
    EXPECT_EQ(record.max[i], kMiss);
  }
  EXPECT_EQ(record.pointCount, 0);
}

// One point inside is enough for a mean, but a deviation and a line need two. The point count
// stays 0 along with the missing line, even though the mean exists.
TEST_F(WindowStatisticsTest, OnePointGivesItsValuesAndNoDeviationNorLine) {
  points({{4.0f, 5.0f, 6.0f}, {40.0f, 5.0f, 9.0f}});
  calcWindowStatistics(record, set, window);
  EXPECT_FLOAT_EQ(record.mean[0], 4.0f);
  EXPECT_EQ(record.stdDev[0], kMiss);
  EXPECT_FLOAT_EQ(record.max[0], 40.0f) << "the point outside counts for the extremes";
  EXPECT_EQ(record.intercept, kMiss);
  EXPECT_EQ(record.slope, kMiss);
  EXPECT_EQ(record.correlation, kMiss);
  EXPECT_EQ(record.rmsResidual, kMiss);
  EXPECT_EQ(record.pointCount, 0);
}

TEST_F(WindowStatisticsTest, EqualValuesGiveTheDeviation0AndALineFitsExactly) {
  // The points lie on y = 1 + 2x: y grows by 4 while x grows by 2, and 5 - 2 * 2 = 1. The equal z
  // values must give a deviation of exactly 0, which is a result and not a missing value.
  points({{2.0f, 5.0f, 2.0f}, {4.0f, 9.0f, 2.0f}, {6.0f, 13.0f, 2.0f}});
  calcWindowStatistics(record, set, window);
  EXPECT_EQ(record.stdDev[2], 0.0f);
  EXPECT_NEAR(record.correlation, 1.0f, 1e-6);
  EXPECT_NEAR(record.rmsResidual, 0.0f, 1e-5);
  EXPECT_NEAR(record.slope, 2.0f, 1e-5);
  EXPECT_NEAR(record.intercept, 1.0f, 1e-5);
}

TEST_F(WindowStatisticsTest, AReversedAxisCountsTheSamePoints) {
  // With yMin above yMax, a plain test of yMin <= y <= yMax would reject each point. The limits
  // must be put in order first: y = 5 is then inside and 25 outside, and counting both would give
  // the mean 15.
  window.yMin = 20.0f;
  window.yMax = 0.0f;
  points({{2.0f, 5.0f, 1.0f}, {4.0f, 25.0f, 1.0f}});
  calcWindowStatistics(record, set, window);
  EXPECT_FLOAT_EQ(record.mean[1], 5.0f);
}

}  // namespace
}  // namespace qel
