// B-spline curve evaluation: spans, basis functions, rational points and
// evenly spaced points on clamped uniform knots.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bromlet/nurbs.h"

using namespace bromlet;

namespace {

// Bezier point by the Bernstein form, for comparison with the B-spline
// evaluation of a curve without interior knots.
void bernsteinPoint(const std::vector<float>& x, const std::vector<float>& y, double u, double* px, double* py) {
  const int p = static_cast<int>(x.size()) - 1;
  *px = *py = 0.0;
  for (int i = 0; i <= p; ++i) {
    const double b = std::tgamma(p + 1.0) / (std::tgamma(i + 1.0) * std::tgamma(p - i + 1.0)) *
                     std::pow(u, i) * std::pow(1.0 - u, p - i);
    *px += b * x[i];
    *py += b * y[i];
  }
}

}  // namespace

TEST(NURBSFindSpan, ClampedKnotVectorEndsAndInterior) {
  // n = 4 (five control points), p = 2.
  const float U[8] = {0, 0, 0, 1.0f / 3, 2.0f / 3, 1, 1, 1};
  struct Case {
    float u;
    int span;
  };
  const Case cases[] = {
      {0.0f, 2}, {0.2f, 2}, {1.0f / 3, 3}, {0.5f, 3}, {2.0f / 3, 4}, {0.9f, 4}, {1.0f, 4},
      // Outside the knot range: the end spans, not an endless search.
      {-0.5f, 2}, {1.5f, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(NURBSFindSpan(c.u, U, 4, 2), c.span) << c.u;
}

// Piegl and Tiller, The NURBS Book, example 2.3: U = {0,0,0,1,2,3,4,4,5,5,5},
// p = 2, u = 5/2 lies in span 4 with N = 1/8, 6/8, 1/8.
TEST(NURBSBasisFuns, TheNurbsBookExample) {
  const float U[11] = {0, 0, 0, 1, 2, 3, 4, 4, 5, 5, 5};
  const int span = NURBSFindSpan(2.5f, U, 7, 2);
  ASSERT_EQ(span, 4);
  float N[3];
  NURBSBasisFuns(2.5f, U, N, span, 2);
  EXPECT_FLOAT_EQ(N[0], 0.125f);
  EXPECT_FLOAT_EQ(N[1], 0.75f);
  EXPECT_FLOAT_EQ(N[2], 0.125f);
  // At the repeated knot 4 the quadratic basis reduces to one function.
  NURBSBasisFuns(4.0f, U, N, NURBSFindSpan(4.0f, U, 7, 2), 2);
  EXPECT_FLOAT_EQ(N[0] + N[1] + N[2], 1.0f);
}

// A quadratic rational Bezier with weights 1, sqrt(2)/2, 1 is exactly a
// quarter of the unit circle.
TEST(NURBSCurveEvalPoint, RationalWeightsGiveACircularArc) {
  const float U[6] = {0, 0, 0, 1, 1, 1};
  const float P[6] = {1, 0, 1, 1, 0, 1};
  const float w[3] = {1, float(std::sqrt(0.5)), 1};
  for (float u = 0.0f; u <= 1.0f; u += 0.125f) {
    float C[2];
    NURBSCurveEvalPoint(u, C, U, P, w, 2, 2);
    EXPECT_NEAR(std::hypot(C[0], C[1]), 1.0, 1e-6) << u;
  }
  float C[2];
  NURBSCurveEvalPoint(0.5f, C, U, P, w, 2, 2);
  EXPECT_NEAR(C[0], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(C[1], std::sqrt(0.5), 1e-6);
}

TEST(NURBSCurveEvalXYPoints, EndsAtTheFirstAndLastControlPoints) {
  const float x[6] = {0, 1, 3, 4, 6, 7};
  const float y[6] = {0, 2, -1, 3, 1, 5};
  float xo[17], yo[17];
  ASSERT_EQ(NURBSCurveEvalXYPoints(x, y, 6, 3, xo, yo, 17), 1);
  EXPECT_FLOAT_EQ(xo[0], 0.0f);
  EXPECT_FLOAT_EQ(yo[0], 0.0f);
  EXPECT_FLOAT_EQ(xo[16], 7.0f);
  EXPECT_FLOAT_EQ(yo[16], 5.0f);
}

// Degree 1 on clamped uniform knots k/(m-1) passes through every control
// point at u = k/(m-1) and runs straight between them.
TEST(NURBSCurveEvalXYPoints, DegreeOneIsThePolygonWithKnotsAtEvenSteps) {
  const float x[3] = {0, 2, 2};
  const float y[3] = {0, 0, 4};
  float xo[5], yo[5];
  ASSERT_EQ(NURBSCurveEvalXYPoints(x, y, 3, 1, xo, yo, 5), 1);
  const float wantX[5] = {0, 1, 2, 2, 2};
  const float wantY[5] = {0, 0, 0, 2, 4};
  for (int t = 0; t < 5; ++t) {
    EXPECT_NEAR(xo[t], wantX[t], 1e-6) << t;
    EXPECT_NEAR(yo[t], wantY[t], 1e-6) << t;
  }
}

// With m = p + 1 control points there are no interior knots: a Bezier curve,
// also beyond degree 9 (the work arrays grow with the degree).
TEST(NURBSCurveEvalXYPoints, WithoutInteriorKnotsItIsTheBezierCurve) {
  for (int p : {2, 3, 9, 12}) {
    std::vector<float> x(p + 1), y(p + 1);
    for (int i = 0; i <= p; ++i) {
      x[i] = float(i);
      y[i] = float((i * 7) % 5) - 2.0f;
    }
    const int nOut = 11;
    std::vector<float> xo(nOut), yo(nOut);
    ASSERT_EQ(NURBSCurveEvalXYPoints(x.data(), y.data(), p + 1, p, xo.data(), yo.data(), nOut), 1);
    for (int t = 0; t < nOut; ++t) {
      double bx, by;
      bernsteinPoint(x, y, float(t) * (1.0f / float(nOut - 1)), &bx, &by);
      EXPECT_NEAR(xo[t], bx, 1e-5) << "degree " << p << " point " << t;
      EXPECT_NEAR(yo[t], by, 1e-5) << "degree " << p << " point " << t;
    }
  }
}

TEST(NURBSCurveEvalXYPoints, RefusesCurvesThatAreNotDefined) {
  const float x[3] = {0, 1, 2};
  const float y[3] = {0, 1, 0};
  float xo[4] = {9, 9, 9, 9}, yo[4] = {9, 9, 9, 9};
  EXPECT_EQ(NURBSCurveEvalXYPoints(x, y, 3, 3, xo, yo, 4), 0);  // too few control points
  EXPECT_EQ(NURBSCurveEvalXYPoints(x, y, 3, 2, xo, yo, 1), 0);  // no parameter step
  EXPECT_EQ(NURBSCurveEvalXYPoints(x, y, 3, -1, xo, yo, 4), 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(xo[i], 9.0f);
    EXPECT_EQ(yo[i], 9.0f);
  }
}
