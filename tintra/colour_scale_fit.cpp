#include "tintra/colour_scale_fit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/linalg.h"
#include "bromlet/nurbs.h"
#include "tintra/editor_state.h"

namespace tintra {

ColourScaleFit theFit;

ColourScaleFit::ColourScaleFit() { std::fill(std::begin(weights), std::end(weights), 1.0f); }

void makeKnotVector(int n, float* knots) {
  for (int j = 0; j <= kSplineDegree; ++j) {
    knots[j] = 0.0f;
    knots[n + kSplineDegree - j] = 1.0f;
  }
  if (n <= kSplineDegree + 1) return;
  const float du = 1.0f / static_cast<float>(n - kSplineDegree);
  long double sum = 0.0L;
  for (int j = kSplineDegree + 1; j < n; ++j) {
    sum += du;
    knots[j] = static_cast<float>(sum);
  }
}

namespace {

// The normal equations B'B p = B't of a fit, B (m x n) being the design
// matrix of the control points at the parameters of the entries, with B'B
// factorized. B depends on the knots, the weights and the entries, not on
// the intensities: channels fitted with the same ones share it. Each row of
// B keeps its few non-zero values for the right-hand sides. The points' x
// coordinates fit the entries' numbers, the same for every channel: they
// are solved once, with the factorization.
struct FitSystem {
  bool solvable = false;
  int n = 0;
  int first = 0;
  std::vector<double> factor;
  std::vector<int> index;
  std::vector<std::array<int, kSplineDegree + 1>> columns;
  std::vector<std::array<double, kSplineDegree + 1>> values;
  std::array<double, kMaxControlPoints> x = {};
};

// The solution p of B'B p = B't for the targets t = target(entry).
template <typename Target>
std::array<double, kMaxControlPoints> solveFor(const FitSystem& s, Target target) {
  // On the stack: a fit is solved for each channel of every refit.
  std::array<double, kMaxControlPoints> rhs = {};
  for (size_t k = 0; k < s.values.size(); ++k) {
    const double t = target(s.first + static_cast<int>(k));
    for (int j = 0; j <= kSplineDegree; ++j) rhs[s.columns[k][j]] += s.values[k][j] * t;
  }
  bromlet::LALUSolve(s.n, s.factor.data(), s.index.data(), rhs.data());
  return rhs;
}

FitSystem factorFit(const float* weights, const float* knots, int n, int first, int last) {
  FitSystem s;
  const int m = last - first + 1;
  if (n < kFewestControlPoints || n > kMaxControlPoints || m < 2) return s;
  s.n = n;
  s.first = first;
  const float du = 1.0f / static_cast<float>(m - 1);
  // Summed row by row from each row's few non-zero basis values: the terms
  // of every entry are added in the order of the full products, which would
  // otherwise multiply mostly zeros.
  s.factor.assign(static_cast<size_t>(n) * n, 0.0);
  s.columns.resize(static_cast<size_t>(m));
  s.values.resize(static_cast<size_t>(m));
  float basis[kSplineDegree + 1];
  for (int k = 0; k < m; ++k) {
    const float u = static_cast<float>(k) * du;
    const int span = bromlet::NURBSFindSpan(u, knots, n - 1, kSplineDegree);
    bromlet::NURBSBasisFuns(u, knots, basis, span, kSplineDegree);
    auto& cols = s.columns[k];
    auto& values = s.values[k];
    for (int j = 0; j <= kSplineDegree; ++j) {
      cols[j] = span - kSplineDegree + j;
      values[j] = static_cast<double>(basis[j]) * weights[cols[j]];
    }
    for (int i = 0; i <= kSplineDegree; ++i)
      for (int j = 0; j <= kSplineDegree; ++j) s.factor[static_cast<size_t>(cols[i]) * n + cols[j]] += values[i] * values[j];
  }
  s.index.resize(static_cast<size_t>(n));
  double parity = 0;
  s.solvable = bromlet::LALUDcmp(n, s.factor.data(), s.index.data(), &parity) != 0;
  if (s.solvable) s.x = solveFor(s, [](int entry) { return static_cast<double>(entry); });
  return s;
}

// The control points of the fit to one channel's intensities; 0 with them
// unchanged when the system has no solution.
int solveFit(const FitSystem& s, const float* intensities, float* points) {
  if (!s.solvable) return 0;
  const std::array<double, kMaxControlPoints> y =
      solveFor(s, [intensities](int entry) { return static_cast<double>(intensities[entry]); });
  for (int j = 0; j < s.n; ++j) {
    points[2 * j] = static_cast<float>(s.x[j]);
    points[2 * j + 1] = static_cast<float>(y[j]);
  }
  return 1;
}

// The factorized system of the scale for theFit's count and weights. Both
// change only through the control-point dialog, while every opened palette
// and every synchronization refits: the system is kept with the count and
// weights it was made for, and made again when either differs (bit for
// bit). Nothing else goes into it, so a reset of the fit keeps it: the
// default fit finds the system it needs.
struct KeptSystem {
  int n = 0;
  float weights[kMaxControlPoints] = {};
  FitSystem system;
};
KeptSystem keptSystem;

const FitSystem& scaleSystem(const float* knots) {
  KeptSystem& kept = keptSystem;
  if (kept.n != theFit.n || std::memcmp(kept.weights, theFit.weights, sizeof kept.weights) != 0) {
    kept.system = factorFit(theFit.weights, knots, theFit.n, kScaleFirst, kScaleLast);
    kept.n = theFit.n;
    std::copy(std::begin(theFit.weights), std::end(theFit.weights), kept.weights);
  }
  return kept.system;
}

}  // namespace

void resetColourScaleFit() { theFit = ColourScaleFit{}; }

int FitChannelSpline(float* points, const float* weights, const float* knots, int n, const float* intensities,
                     int first, int last) {
  return solveFit(factorFit(weights, knots, n, first, last), intensities, points);
}

int FitAllChannels() {
  // The channels share knots (made from the count), weights and entries,
  // and so the factorized system: only the right-hand sides differ.
  for (ChannelSpline& s : theFit.spline) makeKnotVector(theFit.n, s.knots);
  const FitSystem& system = scaleSystem(theFit.spline[0].knots);
  int result = 0;
  for (int c = 0; c < 3; ++c) result = solveFit(system, thePalette.intensity[c], theFit.spline[c].points);
  return result;
}

void evaluateSelectedCurve() {
  const int channel = theEditor.selectedChannel - 1;
  if (channel < 0 || channel > 2) return;
  const ChannelSpline& s = theFit.spline[channel];
  const int steps = kEvalStepsPerEntry * kScaleEntries;
  const float du = 1.0f / static_cast<float>(steps);
  for (int step = 0; step <= steps; ++step) {
    float point[2];
    bromlet::NURBSCurveEvalPoint(static_cast<float>(step) * du, point, s.knots, s.points, theFit.weights, theFit.n - 1,
                                 kSplineDegree);
    // Only points whose x truncates into the scale count (no number never does).
    if (!(point[0] >= kScaleFirst && point[0] < kScaleLast + 1)) continue;
    const int e = static_cast<int>(point[0]);
    if (thePalette.intensity[channel][e] != point[1]) thePalette.change(channel, e, point[1]);
  }
}

int SyncChannels() {
  const int source = theEditor.selectedChannel - 1;
  if (source < 0 || source > 2) return 0;
  for (int c = 0; c < 3; ++c) {
    if (c == source) continue;
    for (int e = kScaleFirst; e <= kScaleLast; ++e)
      if (thePalette.intensity[c][e] != thePalette.intensity[source][e])
        thePalette.change(c, e, thePalette.intensity[source][e]);
  }
  FitAllChannels();
  return 1;
}

int FindControlPoint(int x, int y) {
  const int channel = theEditor.selectedChannel - 1;
  if (channel < 0 || channel > 2) return -1;
  const float* points = theFit.spline[channel].points;
  // In double precision: the pixels of far-off points lie at the ends of
  // the int range, where the squared distances would overflow any integer;
  // below the bound of 400 the values are exact.
  double bound = 400;  // 20 pixels, squared
  int found = -1;
  for (int j = 0; j < theFit.n; ++j) {
    const double dx = static_cast<double>(bromlet::VX.pixel(points[2 * j])) - x;
    const double dy = static_cast<double>(bromlet::VY.pixel(points[2 * j + 1])) - y;
    const double d = dx * dx + dy * dy;
    if (d < bound) {
      bound = d;
      found = j;
    }
  }
  return found;
}

}  // namespace tintra
