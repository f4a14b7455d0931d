// The intensity curves as cubic B-splines: knot vectors, the least-squares
// fit, writing a curve back into the scale, control-point picking and moves.
// Expected values come from properties of B-splines, not from the code under
// test: a polynomial of degree 3 or less is reproduced exactly, and its
// control points are the blossom of the polynomial at three consecutive
// inner knots (for the linear x coordinate, the Greville abscissae).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/lifecycle.h"
#include "tests/tintra/editor_fixture.h"
#include "tintra/colour_scale_fit.h"
#include "tintra/editor_state.h"
#include "tintra/palette_drawing.h"
#include "tintra/palette_edit.h"
#include "tintra/palette_model.h"

namespace tintra::test {
namespace {

using ColourScaleFitTest = EditorTest;

// A cubic intensity curve over the scale parameter u = 0..1.
struct Cubic {
  double a0, a1, a2, a3;
  double operator()(double u) const { return a0 + u * (a1 + u * (a2 + u * a3)); }
  // The blossom at (t1, t2, t3): the control point of the curve's B-spline form.
  double blossom(double t1, double t2, double t3) const {
    return a0 + a1 * (t1 + t2 + t3) / 3 + a2 * (t1 * t2 + t1 * t3 + t2 * t3) / 3 + a3 * t1 * t2 * t3;
  }
};

// Scale entries 32..144 sampled at the fit's parameters k / 112.
void setScaleChannel(int channel, const std::function<double(double)>& f) {
  for (int k = 0; k < kScaleEntries; ++k) thePalette.assign(channel, kScaleFirst + k, static_cast<float>(f(k / 112.0)));
}

// The cardinal cubic B-spline of unit knot spacing, t = 0..4.
double cardinalCubic(double t) {
  if (t < 0 || t >= 4) return 0;
  if (t < 1) return t * t * t / 6;
  if (t < 2) return (-3 * t * t * t + 12 * t * t - 12 * t + 4) / 6;
  if (t < 3) return (3 * t * t * t - 24 * t * t + 60 * t - 44) / 6;
  return (4 - t) * (4 - t) * (4 - t) / 6;
}

TEST_F(ColourScaleFitTest, KnotVectorsAreClampedAndUniform) {
  float knots[kKnotCapacity];
  makeKnotVector(4, knots);
  const float bezier[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(knots[j], bezier[j]) << j;

  makeKnotVector(15, knots);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(knots[j], 0.0f);
    EXPECT_EQ(knots[15 + j], 1.0f);
  }
  for (int k = 1; k <= 11; ++k) EXPECT_NEAR(knots[3 + k], k / 12.0, 1e-6) << "inner knot " << k;

  makeKnotVector(kMaxControlPoints, knots);
  EXPECT_NEAR(knots[kMaxControlPoints - 1], 46.0 / 47.0, 1e-6);
  EXPECT_EQ(knots[kMaxControlPoints + 3], 1.0f);
}

TEST_F(ColourScaleFitTest, FitReproducesACubicChannelWithItsBlossomAsControlPoints) {
  const Cubic curve{0.2, 0.9, -1.5, 1.1};
  setScaleChannel(kGreen, curve);
  for (int n : {4, 5, 15, 30, kMostControlPoints}) {
    SCOPED_TRACE(n);
    float knots[kKnotCapacity];
    makeKnotVector(n, knots);
    float points[2 * kMaxControlPoints] = {};
    ASSERT_EQ(FitChannelSpline(points, theFit.weights, knots, n, thePalette.intensity[kGreen], kScaleFirst, kScaleLast),
              1);
    for (int j = 0; j < n; ++j) {
      const double t1 = knots[j + 1], t2 = knots[j + 2], t3 = knots[j + 3];
      EXPECT_NEAR(points[2 * j], 32 + 112 * (t1 + t2 + t3) / 3, 2e-3) << "x of control point " << j;
      EXPECT_NEAR(points[2 * j + 1], curve.blossom(t1, t2, t3), 2e-5) << "y of control point " << j;
    }
  }
}

TEST_F(ColourScaleFitTest, FitAllChannelsFitsEachChannelWithTheCurrentCount) {
  setScaleChannel(kRed, [](double) { return 0.25; });
  setScaleChannel(kGreen, [](double u) { return u; });
  setScaleChannel(kBlue, [](double u) { return 1 - u * u; });
  theFit.n = 7;
  EXPECT_EQ(FitAllChannels(), 1);
  for (int j = 0; j < 7; ++j) {
    const float* U = theFit.spline[kBlue].knots;
    EXPECT_NEAR(theFit.spline[kRed].points[2 * j + 1], 0.25, 1e-5) << "a constant has constant control points";
    EXPECT_NEAR(theFit.spline[kGreen].points[2 * j + 1], (U[j + 1] + U[j + 2] + U[j + 3]) / 3, 1e-5);
    EXPECT_NEAR(theFit.spline[kBlue].points[2 * j + 1], 1 - (U[j + 1] * U[j + 2] + U[j + 1] * U[j + 3] + U[j + 2] * U[j + 3]) / 3,
                1e-5);
  }
  // The channels share one factorized system: each fit is, bit for bit,
  // the fit of that channel alone.
  for (const int c : {kRed, kGreen, kBlue}) {
    float alone[2 * kMaxControlPoints] = {};
    ASSERT_EQ(FitChannelSpline(alone, theFit.weights, theFit.spline[c].knots, 7, thePalette.intensity[c], kScaleFirst,
                               kScaleLast),
              1);
    for (int j = 0; j < 2 * 7; ++j) EXPECT_EQ(alone[j], theFit.spline[c].points[j]) << "channel " << c << ", " << j;
  }
}

TEST_F(ColourScaleFitTest, RefitsFollowTheCurrentCountAndWeights) {
  setScaleChannel(kRed, [](double u) { return u * u; });
  setScaleChannel(kGreen, [](double u) { return 0.5 + 0.4 * std::sin(7 * u); });
  setScaleChannel(kBlue, [](double u) { return 1 - u; });
  // Each refit after a change of the count or of one weight (and back) must
  // be the fit made from scratch with what is current.
  const struct {
    const char* name;
    int n;
    int weighted;  // control point given weight 0.5, -1 none
  } steps[] = {{"default", 15, -1}, {"fewer points", 9, -1}, {"one weight", 9, 4},
               {"other weight", 9, 5}, {"weights back", 9, -1}, {"count back", 15, -1}};
  for (const auto& step : steps) {
    theFit.n = step.n;
    std::fill(std::begin(theFit.weights), std::end(theFit.weights), 1.0f);
    if (step.weighted >= 0) theFit.weights[step.weighted] = 0.5f;
    ASSERT_EQ(FitAllChannels(), 1) << step.name;
    for (const int c : {kRed, kGreen, kBlue}) {
      float knots[kKnotCapacity];
      makeKnotVector(step.n, knots);
      float alone[2 * kMaxControlPoints] = {};
      ASSERT_EQ(FitChannelSpline(alone, theFit.weights, knots, step.n, thePalette.intensity[c], kScaleFirst, kScaleLast),
                1);
      for (int j = 0; j < 2 * step.n; ++j)
        ASSERT_EQ(alone[j], theFit.spline[c].points[j]) << step.name << ", channel " << c << ", " << j;
    }
  }
}

TEST_F(ColourScaleFitTest, FitsThatCannotBeMadeLeaveTheControlPointsAlone) {
  float knots[kKnotCapacity];
  makeKnotVector(15, knots);
  setScaleChannel(kRed, [](double u) { return u; });
  const struct {
    const char* name;
    int n, first, last;
  } cases[] = {
      {"fewer samples than control points: singular", 15, 32, 34},
      {"three control points (no cubic span)", 3, 32, 144},
      {"more control points than the tables hold", kMaxControlPoints + 1, 32, 144},
      {"a single sample", 15, 40, 40},
  };
  for (const auto& c : cases) {
    float points[2 * kMaxControlPoints];
    std::fill(std::begin(points), std::end(points), 7.0f);
    EXPECT_EQ(FitChannelSpline(points, theFit.weights, knots, c.n, thePalette.intensity[kRed], c.first, c.last), 0)
        << c.name;
    for (float p : points) ASSERT_EQ(p, 7.0f) << c.name;
  }
}

TEST_F(ColourScaleFitTest, EvaluatingALinearChannelGivesBackTheRamp) {
  fillDistinctPalette();
  setScaleChannel(kRed, [](double u) { return u; });
  const PaletteModel before = thePalette;
  FitAllChannels();
  theEditor.selectedChannel = kRedCurve;
  evaluateSelectedCurve();
  // Each entry takes the curve at the last of the 566 points whose x falls
  // into it: within one point step (1/565) below its upper edge.
  for (int e = kScaleFirst; e < kScaleLast; ++e) {
    const double upper = (e + 1 - 32) / 112.0;
    EXPECT_GT(thePalette.intensity[kRed][e], upper - 1.0 / 565 - 1e-5) << e;
    EXPECT_LT(thePalette.intensity[kRed][e], upper + 1e-5) << e;
  }
  EXPECT_NEAR(thePalette.intensity[kRed][kScaleLast], 1.0, 1e-5);
  for (int e = 0; e < kEditorEntries; ++e) {
    ASSERT_EQ(thePalette.intensity[kGreen][e], before.intensity[kGreen][e]) << "other channels stay";
    if (e < kScaleFirst || e > kScaleLast) {
      ASSERT_EQ(thePalette.intensity[kRed][e], before.intensity[kRed][e]) << e;
    }
  }
  EXPECT_EQ(thePalette.modified, 1);
}

TEST_F(ColourScaleFitTest, NothingIsEvaluatedWithoutASelectedChannel) {
  setScaleChannel(kRed, [](double u) { return u * u; });
  FitAllChannels();
  const PaletteModel before = thePalette;
  evaluateSelectedCurve();
  for (int e = 0; e < kPaletteCapacity; ++e) ASSERT_EQ(thePalette.intensity[kRed][e], before.intensity[kRed][e]);
  EXPECT_EQ(thePalette.modified, 0);
}

TEST_F(ColourScaleFitTest, DraggingAControlPointRaisesTheCurveUnderItsBasisFunction) {
  backBuffer();
  setScaleChannel(kBlue, [](double) { return 0.5; });
  FitAllChannels();  // n = 15: inner knots k / 12
  DrawColorScale(bromlet::hdcMem);  // leaves the intensity plot current: -99 pixels per unit up
  ASSERT_EQ(bromlet::VY.pixPerUser, -99.0f);
  theEditor.selectedChannel = kBlueCurve;
  const int j = 7;  // support [4/12, 8/12], uniform
  theEditor.draggedPoint = j;
  theEditor.anchorX = 200;
  theEditor.anchorY = 100;
  const float x0 = theFit.spline[kBlue].points[2 * j];
  MoveControlPoint(bromlet::hdcMem, 200, 80);  // 20 pixels up
  const double delta = 20.0 / 99.0;
  EXPECT_NEAR(theFit.spline[kBlue].points[2 * j + 1], 0.5 + delta, 1e-6);
  EXPECT_EQ(theFit.spline[kBlue].points[2 * j], x0);
  EXPECT_EQ(theEditor.anchorX, 200);
  EXPECT_EQ(theEditor.anchorY, 80);
  for (int e = kScaleFirst; e < kScaleLast; ++e) {
    int last = 0;  // the last point s / 565 whose x = 32 + 112 s / 565 falls into e
    for (int s = 0; s <= 565; ++s)
      if (32 + 112 * s / 565 == e) last = s;
    const double expected = 0.5 + delta * cardinalCubic((last / 565.0 - 4.0 / 12) * 12);
    EXPECT_NEAR(thePalette.intensity[kBlue][e], expected, 5e-3) << "entry " << e;
  }
  EXPECT_EQ(thePalette.modified, 1);
}

TEST_F(ColourScaleFitTest, PickingAControlPointNeedsLessThan20Pixels) {
  backBuffer();
  DrawColorScale(bromlet::hdcMem);
  theFit.n = 4;
  float* p = theFit.spline[kGreen].points;
  // Points 1 and 2 lie on each other: of two at the same distance the lower index wins.
  const float pts[8] = {40, 0.5f, 60, 0.5f, 60, 0.5f, 100, 0.9f};
  std::copy(pts, pts + 8, p);
  const int px = bromlet::VX.pixel(60), py = bromlet::VY.pixel(0.5f);
  EXPECT_EQ(FindControlPoint(px, py), -1) << "no channel selected";
  theEditor.selectedChannel = kGreenCurve;
  const struct {
    int dx, dy, expected;
  } cases[] = {{0, 0, 1}, {19, 0, 1}, {20, 0, -1}, {0, -19, 1}, {12, 16, -1}, {12, 15, 1}, {-19, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(FindControlPoint(px + c.dx, py + c.dy), c.expected) << c.dx << "," << c.dy;

  // A palette of huge intensities fits control points far off the plot:
  // their pixels lie at the ends of the pixel range, and the distance to
  // them must still come out as large, not wrap around.
  const float far[8] = {1e30f, 1e30f, -1e30f, -1e30f, 1e30f, -1e30f, -1e30f, 1e30f};
  std::copy(far, far + 8, p);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{px, py}, std::pair{-5, 7}})
    EXPECT_EQ(FindControlPoint(x, y), -1) << x << "," << y;
}

TEST_F(ColourScaleFitTest, SynchronizingCopiesTheSelectedChannelAndRefits) {
  fillDistinctPalette();
  setScaleChannel(kGreen, [](double u) { return 0.3 + 0.4 * u; });
  EXPECT_EQ(SyncChannels(), 0) << "no channel selected";
  theEditor.selectedChannel = kGreenCurve;
  const PaletteModel before = thePalette;
  EXPECT_EQ(SyncChannels(), 1);
  for (int e = 0; e < kEditorEntries; ++e) {
    const bool scale = e >= kScaleFirst && e <= kScaleLast;
    for (int c : {kRed, kBlue}) {
      ASSERT_EQ(thePalette.intensity[c][e], scale ? before.intensity[kGreen][e] : before.intensity[c][e]) << e;
      ASSERT_EQ(thePalette.byte[c][e], scale ? before.byte[kGreen][e] : before.byte[c][e]) << e;
    }
  }
  EXPECT_EQ(thePalette.modified, 1) << "the copy changed two channels";
  for (int j = 0; j < 2 * theFit.n; ++j) {
    EXPECT_NEAR(theFit.spline[kRed].points[j], theFit.spline[kGreen].points[j], 1e-6);
    EXPECT_NEAR(theFit.spline[kBlue].points[j], theFit.spline[kGreen].points[j], 1e-6);
  }
}

}  // namespace
}  // namespace tintra::test
