#include "qelmp/views/windows/window_statistics.h"

#include <algorithm>
#include <cmath>

#include "bromlet/constants.h"
#include "bromlet/fitting.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

// Count, sum and sum of squares of the values inside the window, and the
// extremes of all values (missing ones and NaN left out, as mimaex does).
struct Moments {
  double count = 0, sum = 0, squares = 0;
  float lo = 1.0e10f, hi = -1.0e10f;
  void add(double v) {
    count += 1;
    sum += v;
    squares += v * v;
  }
  void extend(float v) {
    if (v == bromlet::xmiss || std::isnan(v)) return;
    if (v < lo) lo = v;
    if (v > hi) hi = v;
  }
};

// The sums of the line fit over the points inside, in the order they come.
struct PairSums {
  int count = 0;
  double x = 0, y = 0, xx = 0, yy = 0, xy = 0;
  void add(float a, float b) {
    ++count;
    x += a;
    y += b;
    xx += static_cast<double>(a) * a;
    yy += static_cast<double>(b) * b;
    xy += static_cast<double>(a) * b;
  }
};

// Which of the points first..first+n-1 lie inside the window's ranges
// (neither coordinate missing), into in[]: without branches, so that the
// divisions run side by side.
constexpr int kBlock = 2048;

void insideFlags(const bromlet::OASet& points, const WindowSettings& w, int first, int n, unsigned char* in) {
  const float xMin = w.xMin, yMin = w.yMin, xRange = w.xMax - w.xMin, yRange = w.yMax - w.yMin;
  if (w.xMin == w.xMax || w.yMin == w.yMax) {
    std::fill(in, in + n, 0);
    return;
  }
  const float* xs = points.x.data() + first;
  const float* ys = points.y.data() + first;
  for (int j = 0; j < n; ++j) {
    const float x = xs[j], y = ys[j];
    const float fx = (x - xMin) / xRange, fy = (y - yMin) / yRange;
    in[j] = static_cast<unsigned char>((x != bromlet::xmiss) & (fx >= 0.0f) & (fx <= 1.0f) & (y != bromlet::xmiss) &
                                       (fy >= 0.0f) & (fy <= 1.0f));
  }
}

// Calls each(sums, i, inside) for every point in order, block by block,
// on a copy of sums in locals: added up through a reference, every sum
// would go through memory between two points.
template <typename Sums, typename Each>
void sumPoints(const bromlet::OASet& points, const WindowSettings& w, Sums& sums, Each each) {
  unsigned char in[kBlock];
  for (int first = 0; first < points.nPoints; first += kBlock) {
    const int n = std::min(kBlock, points.nPoints - first);
    insideFlags(points, w, first, n, in);
    Sums local = sums;
    for (int j = 0; j < n; ++j) each(local, static_cast<size_t>(first + j), in[j] != 0);
    sums = local;
  }
}

// Mean and deviation over the inside points, extremes over all of them.
void describe(const Moments& m, float& mean, float& sdev, float& min, float& max) {
  if (m.count <= 0) return;
  const double average = m.sum / m.count;
  mean = static_cast<float>(average);
  min = m.lo;
  max = m.hi;
  if (m.count > 1) {
    const double variance = (m.squares - average * m.sum) / (m.count - 1);
    // Equal values, or rounding just below zero, spread by nothing.
    sdev = variance > 0 ? static_cast<float>(std::sqrt(variance)) : 0.0f;
  }
}

// Unweighted line y = a + b x through the points inside the window, its
// correlation and the rms residual of y (a second pass over the points, as
// the residuals need the line).
void fitLine(WindowStatistics& r, const bromlet::OASet& points, const WindowSettings& w, const PairSums& s) {
  const int m = s.count;
  if (m < 2) {
    r.pointCount = 0;
    r.rmsResidual = bromlet::xmiss;
    return;
  }
  r.pointCount = m;
  double coef[2] = {0, 0};
  bromlet::LineFitFromSums(m, s.x, s.xx, s.y, s.xy, coef);
  r.intercept = static_cast<float>(coef[0]);
  r.slope = static_cast<float>(coef[1]);
  double residuals = 0;
  const double a = coef[0], b = coef[1];
  const float* xs = points.x.data();
  const float* ys = points.y.data();
  sumPoints(points, w, residuals, [a, b, xs, ys](double& sum, size_t k, bool inside) {
    if (!inside) return;
    const double d = ys[k] - (a + b * xs[k]);
    sum += d * d;
  });
  const double mx = s.x / m, my = s.y / m;
  const double varX = (s.xx - mx * s.x) / (m - 1), varY = (s.yy - my * s.y) / (m - 1);
  if (varX > 0 && varY > 0)
    r.correlation = static_cast<float>((s.xy - mx * my * m) / (m - 1) / std::sqrt(varX) / std::sqrt(varY));
  r.rmsResidual = static_cast<float>(std::sqrt(residuals / m));
}

}  // namespace

// One pass over the points gathers the moments, the extremes and the sums
// of the line fit; a window holds up to millions of samples, so nothing is
// copied.
void calcWindowStatistics(WindowStatistics& r, const bromlet::OASet& points, const WindowSettings& w) {
  r = WindowStatistics{};
  struct {
    Moments moments[3];
    PairSums pairs;
  } sums;
  const float* xs = points.x.data();
  const float* ys = points.y.data();
  const float* zs = points.value.data();
  sumPoints(points, w, sums, [xs, ys, zs](auto& s, size_t k, bool inside) {
    const float x = xs[k], y = ys[k], z = zs[k];
    s.moments[0].extend(x);
    s.moments[1].extend(y);
    s.moments[2].extend(z);
    if (!inside) return;
    if (z != bromlet::xmiss) s.moments[2].add(z);
    s.pairs.add(x, y);
  });
  // The line's sums are those of X and Y over the same points in the same
  // order: taken over instead of added up a second time.
  Moments* moments = sums.moments;
  const PairSums& pairs = sums.pairs;
  moments[0].count = moments[1].count = pairs.count;
  moments[0].sum = pairs.x;
  moments[0].squares = pairs.xx;
  moments[1].sum = pairs.y;
  moments[1].squares = pairs.yy;
  fitLine(r, points, w, pairs);
  for (int c = 0; c < 3; ++c) describe(moments[c], r.mean[c], r.stdDev[c], r.min[c], r.max[c]);
}

}  // namespace qel
