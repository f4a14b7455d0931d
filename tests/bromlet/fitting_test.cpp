// Least-squares fits and polynomial routines, against values worked out by
// hand from the normal equations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/fitting.h"

using namespace bromlet;

namespace {

struct LineFit {
  double xmean = -1, ymean = -1, slope = -1, intercept = -1, varSlope = -1, varIntercept = -1, cross = -1,
         corr = -1, chi2 = -1;
  int result = -1;
};

LineFit fitLine(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& sig) {
  LineFit f;
  f.result = linreg(static_cast<int>(x.size()), x.data(), y.data(), sig.data(), &f.xmean, &f.ymean, &f.slope,
                    &f.intercept, &f.varSlope, &f.varIntercept, &f.cross, &f.corr, &f.chi2);
  return f;
}

}  // namespace

// x = 0..3, y = 1, 3, 2, 4, unit errors: S = 4, Sx = 6, Sy = 10, Sxx = 14,
// Sxy = 19, delta = 20; a = 1.3, b = 0.8; residuals -0.3, 0.9, -0.9, 0.3.
TEST(Linreg, StatisticsOfAFourPointFit) {
  const LineFit f = fitLine({0, 1, 2, 3}, {1, 3, 2, 4}, {1, 1, 1, 1});
  ASSERT_EQ(f.result, 0);
  EXPECT_NEAR(f.intercept, 1.3, 1e-12);
  EXPECT_NEAR(f.slope, 0.8, 1e-12);
  EXPECT_NEAR(f.xmean, 1.5, 1e-12);
  EXPECT_NEAR(f.ymean, 2.5, 1e-12);
  EXPECT_NEAR(f.varSlope, 0.2, 1e-12);
  EXPECT_NEAR(f.varIntercept, 0.7, 1e-12);
  EXPECT_NEAR(f.cross, 0.3, 1e-12);
  EXPECT_NEAR(f.corr, 0.3 / std::sqrt(0.2 * 0.7), 1e-12);
  EXPECT_NEAR(f.chi2, 1.8 / 2, 1e-12);

  // Errors of 2 weigh every point alike: same line, variances four times, chi^2 a quarter.
  const LineFit g = fitLine({0, 1, 2, 3}, {1, 3, 2, 4}, {2, 2, 2, 2});
  EXPECT_NEAR(g.slope, 0.8, 1e-12);
  EXPECT_NEAR(g.varSlope, 0.8, 1e-12);
  EXPECT_NEAR(g.chi2, 0.9 / 4, 1e-12);
}

TEST(Linreg, TwoPointsGiveTheirLineWithChiSquareZero) {
  const LineFit f = fitLine({1, 3}, {5, 9}, {1, 1});
  ASSERT_EQ(f.result, 0);
  EXPECT_NEAR(f.slope, 2.0, 1e-12);
  EXPECT_NEAR(f.intercept, 3.0, 1e-12);
  EXPECT_EQ(f.chi2, 0.0);
}

TEST(Linreg, TooFewOrCoincidentPointsFail) {
  const LineFit one = fitLine({1}, {5}, {1});
  EXPECT_EQ(one.result, 1);
  EXPECT_EQ(one.slope, 0.0);
  EXPECT_EQ(one.chi2, 0.0);
  EXPECT_EQ(fitLine({2, 2, 2}, {1, 2, 3}, {1, 1, 1}).result, 1);
}

// Targets 10, 20, 30 on data at 0, 5, 25, 40 with y = x^2:
// target 10: window [0, 20] holds 0 and 5, spanning 0.25 < 0.3, so 25 joins:
//   fit through (0,0), (5,25), (25,625) gives the mean 650/3 at x = 10;
// target 20: window [10, 30] holds only 25: the bracketing 5 and 25, 475;
// target 30 (last): window [20, 40] holds 25 and 40: 625 + 65 * 5 = 950.
// Every nearest used point lies 5 from its target, over a window of 20.
TEST(Linest, EstimatesFromWindowsBracketsAndWidening) {
  const float x[4] = {0, 5, 25, 40};
  const float y[4] = {0, 25, 625, 1600};
  const float xt[3] = {10, 20, 30};
  float yt[3], dist[3], xmin = 0, xmax = 0;
  int first = 0, last = 0;
  ASSERT_EQ(linest(4, x, y, xmiss, 3, xt, yt, dist, &xmin, &xmax, &first, &last), 0);
  EXPECT_NEAR(yt[0], 650.0 / 3.0, 1e-3);
  EXPECT_NEAR(yt[1], 475.0, 1e-3);
  EXPECT_NEAR(yt[2], 950.0, 1e-3);
  for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(dist[j], 0.25f) << j;
  EXPECT_EQ(xmin, 0.0f);
  EXPECT_EQ(xmax, 40.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
}

TEST(Linest, MissingValuesAreDroppedAndEqualPositionsMergedPairwise) {
  // Three samples at x = 0 (y = 0, 1, 8 in the order the sort leaves them)
  // are averaged pairwise, ((a + b) / 2 + c) / 2, never as their mean 3.
  const float x[6] = {0, 10, 0, xmiss, 0, 5};
  const float y[6] = {0, 10, 1, 99, 8, xmiss};
  const float xt[2] = {0, 10};
  float yt[2], dist[2], xmin, xmax;
  int first, last;
  ASSERT_EQ(linest(6, x, y, xmiss, 2, xt, yt, dist, &xmin, &xmax, &first, &last), 0);
  const float pairwise[3] = {(0.5f + 8) / 2, (4.0f + 1) / 2, (4.5f + 0) / 2};
  EXPECT_TRUE(yt[0] == pairwise[0] || yt[0] == pairwise[1] || yt[0] == pairwise[2]) << yt[0];
  EXPECT_NEAR(yt[1], 10.0, 1e-5);
  EXPECT_EQ(xmin, 0.0f);
  EXPECT_EQ(xmax, 10.0f);
  // Two samples at one position become their mean.
  const float x2[3] = {0, 0, 10}, y2[3] = {2, 6, 14};
  ASSERT_EQ(linest(3, x2, y2, xmiss, 2, xt, yt, dist, &xmin, &xmax, &first, &last), 0);
  EXPECT_NEAR(yt[0], 4.0, 1e-5);
}

TEST(Linest, DataTooNarrowForTheTargetSpacingGivesNoEstimate) {
  // Points 1 apart against targets 100 apart cover 0.005 of each window.
  const float x[2] = {0, 1};
  const float y[2] = {3, 4};
  const float xt[2] = {0, 100};
  float yt[2], dist[2], xmin, xmax;
  int first, last;
  ASSERT_EQ(linest(2, x, y, xmiss, 2, xt, yt, dist, &xmin, &xmax, &first, &last), 0);
  EXPECT_EQ(yt[0], xmiss);
  EXPECT_EQ(yt[1], xmiss);
  EXPECT_EQ(dist[0], -xmiss);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

TEST(Linest, FewerThanTwoValidPointsFailWithEverythingMissing) {
  const float x[3] = {0, 1, 2};
  const float y[3] = {xmiss, xmiss, xmiss};
  const float xt[2] = {0.5f, 1.5f};
  float yt[2] = {1, 1}, dist[2] = {1, 1}, xmin = 7, xmax = 7;
  int first = 9, last = 9;
  EXPECT_EQ(linest(3, x, y, xmiss, 2, xt, yt, dist, &xmin, &xmax, &first, &last), 1);
  EXPECT_EQ(yt[0], xmiss);
  EXPECT_EQ(yt[1], xmiss);
  EXPECT_EQ(dist[1], -xmiss);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -2);
  EXPECT_EQ(xmin, 7.0f);  // not written on failure
  // Two samples at the same depth are one point.
  const float same[2] = {4, 4};
  const float ys[2] = {1, 2};
  EXPECT_EQ(linest(2, same, ys, xmiss, 2, xt, yt, dist, &xmin, &xmax, &first, &last), 1);
}

TEST(PlaneFit, RecoversAnExactPlane) {
  const float x[5] = {0, 1, 0, 2, 3};
  const float y[5] = {0, 0, 1, 3, 1};
  float z[5];
  for (int i = 0; i < 5; ++i) z[i] = 2 * x[i] - 3 * y[i] + 5;
  double a, b, c;
  ASSERT_EQ(PlaneFit(5, x, y, z, &a, &b, &c), 1);
  EXPECT_NEAR(a, 2, 1e-9);
  EXPECT_NEAR(b, -3, 1e-9);
  EXPECT_NEAR(c, 5, 1e-9);
}

TEST(PlaneFit, ACoordinateWithoutSpreadIsLeftOut) {
  const float x[4] = {2, 2, 2, 2};
  const float y[4] = {0, 1, 2, 3};
  const float z[4] = {1, 3, 5, 7};  // z = 2 y + 1
  double a = 9, b, c;
  ASSERT_EQ(PlaneFit(4, x, y, z, &a, &b, &c), 1);
  EXPECT_EQ(a, 0.0);
  EXPECT_NEAR(b, 2, 1e-9);
  EXPECT_NEAR(c, 1, 1e-9);
  double b2 = 9;
  ASSERT_EQ(PlaneFit(4, y, x, z, &a, &b2, &c), 1);
  EXPECT_NEAR(a, 2, 1e-9);
  EXPECT_EQ(b2, 0.0);
}

TEST(PlaneFit, ASinglePointGivesItsValueAndFailure) {
  const float x[1] = {1}, y[1] = {2}, z[1] = {7};
  double a, b, c;
  EXPECT_EQ(PlaneFit(1, x, y, z, &a, &b, &c), 0);
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(b, 0.0);
  EXPECT_EQ(c, 7.0);
  EXPECT_EQ(PlaneFit(0, x, y, z, &a, &b, &c), 0);
}

TEST(PolyFit, RecoversACubicAndWeightsTheFit) {
  std::vector<float> x, y, sig;
  for (int i = -3; i <= 4; ++i) {
    x.push_back(float(i));
    y.push_back(float(1 - 2 * i + 0.5 * i * i + 0.25 * i * i * i));
    sig.push_back(1.0f);
  }
  double coef[4];
  ASSERT_EQ(PolyFit(static_cast<int>(x.size()), x.data(), y.data(), sig.data(), 3, coef), 1);
  EXPECT_NEAR(coef[0], 1, 1e-8);
  EXPECT_NEAR(coef[1], -2, 1e-8);
  EXPECT_NEAR(coef[2], 0.5, 1e-8);
  EXPECT_NEAR(coef[3], 0.25, 1e-8);

  // Degree 1 is the straight line of the four-point example above.
  const float lx[4] = {0, 1, 2, 3}, ly[4] = {1, 3, 2, 4}, ls[4] = {1, 1, 1, 1};
  double line[2];
  ASSERT_EQ(PolyFit(4, lx, ly, ls, 1, line), 1);
  EXPECT_NEAR(line[0], 1.3, 1e-9);
  EXPECT_NEAR(line[1], 0.8, 1e-9);
  // A point with a tiny error pulls the line through itself.
  const float tight[4] = {1, 1, 1e-4f, 1};
  ASSERT_EQ(PolyFit(4, lx, ly, tight, 1, line), 1);
  EXPECT_NEAR(line[0] + 2 * line[1], 2.0, 1e-6);
}

TEST(PolyFit, TooFewPointsForTheDegreeFail) {
  const float x[2] = {0, 1}, y[2] = {0, 1}, s[2] = {1, 1};
  double coef[3];
  EXPECT_EQ(PolyFit(2, x, y, s, 2, coef), 0);
}

TEST(PolyVal, HornerValuesAndTheConstantCase) {
  const double c[4] = {1, -2, 0.5, 0.25};
  EXPECT_DOUBLE_EQ(PolyVal(2.0, 3, c), 1 - 4 + 2 + 2);
  EXPECT_DOUBLE_EQ(PolyVal(-1.0, 3, c), 1 + 2 + 0.5 - 0.25);
  EXPECT_DOUBLE_EQ(PolyVal(123.0, 0, c), 1.0);
  EXPECT_DOUBLE_EQ(PolyVal(123.0, -1, c), 1.0);
}

TEST(PolyZero, NewtonFindsTheRootAndStopsWhereItCannot) {
  const double sqrt2[3] = {-2, 0, 1};
  EXPECT_NEAR(PolyZero(1.0, 2, sqrt2), std::sqrt(2.0), 1e-8);
  const double increasing[4] = {-1, 1, 0, 1};  // x^3 + x - 1
  const double root = PolyZero(0.0, 3, increasing);
  EXPECT_NEAR(PolyVal(root, 3, increasing), 0.0, 1e-8);
  // No real root: the iteration gives up instead of running for ever.
  const double none[3] = {1, 0, 1};
  EXPECT_TRUE(std::isfinite(PolyZero(0.5, 2, none)));
  EXPECT_EQ(PolyZero(0.0, 2, none), 0.0);  // flat start: no step possible
}
