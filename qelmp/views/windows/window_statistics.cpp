#include "qelmp/views/windows/window_statistics.h"

#include <cmath>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/fitting.h"
#include "bromlet/statistics.h"

namespace qel {
namespace {


struct Moments {
  double count = 0, sum = 0, squares = 0;
  void add(double v) {
    count += 1;
    sum += v;
    squares += v * v;
  }
};

bool inside(float v, float min, float max) {
  if (v == bromlet::xmiss || min == max) return false;
  const float f = (v - min) / (max - min);
  return f >= 0.0f && f <= 1.0f;
}

// Mean and deviation over the inside points, extremes over all of them.
void describe(const Moments& m, const float* all, int n, float& mean, float& sdev, float& min, float& max) {
  if (m.count <= 0) return;
  const double average = m.sum / m.count;
  mean = static_cast<float>(average);
  bromlet::mimaex(n, all, bromlet::xmiss, &min, &max);
  if (m.count > 1) {
    const double variance = (m.squares - average * m.sum) / (m.count - 1);
    sdev = variance > 0 ? static_cast<float>(std::sqrt(variance)) : 100000.0f;
  }
}

// Unweighted line y = a + b x through the kept pairs, its correlation and
// the rms residual of y.
void fitLine(WindowStatistics& r, const std::vector<float>& x, const std::vector<float>& y) {
  const int m = static_cast<int>(x.size());
  if (m < 2) {
    r.pointCount = 0;
    r.rmsResidual = bromlet::xmiss;
    return;
  }
  r.pointCount = m;
  const std::vector<float> sig(x.size(), 1.0f);
  double coef[2] = {0, 0};
  bromlet::PolyFit(m, x.data(), y.data(), sig.data(), 1, coef);
  r.intercept = static_cast<float>(coef[0]);
  r.slope = static_cast<float>(coef[1]);
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, residuals = 0;
  for (int i = 0; i < m; ++i) {
    sx += x[i];
    sy += y[i];
    sxx += static_cast<double>(x[i]) * x[i];
    syy += static_cast<double>(y[i]) * y[i];
    sxy += static_cast<double>(x[i]) * y[i];
    const double d = y[i] - (coef[0] + coef[1] * x[i]);
    residuals += d * d;
  }
  const double mx = sx / m, my = sy / m;
  const double varX = (sxx - mx * sx) / (m - 1), varY = (syy - my * sy) / (m - 1);
  if (varX > 0 && varY > 0)
    r.correlation = static_cast<float>((sxy - mx * my * m) / (m - 1) / std::sqrt(varX) / std::sqrt(varY));
  r.rmsResidual = static_cast<float>(std::sqrt(residuals / m));
}

}  // namespace

void calcWindowStatistics(WindowStatistics& r, const bromlet::OASet& points, const WindowSettings& w) {
  r = WindowStatistics{};
  const int n = points.nPoints;
  Moments moments[3];
  std::vector<float> fitX, fitY;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    const float x = points.x[k], y = points.y[k], z = points.value[k];
    if (!inside(x, w.xMin, w.xMax) || !inside(y, w.yMin, w.yMax)) continue;
    moments[0].add(x);
    moments[1].add(y);
    if (z != bromlet::xmiss) moments[2].add(z);
    fitX.push_back(x);
    fitY.push_back(y);
  }
  fitLine(r, fitX, fitY);
  const float* columns[3] = {points.x.data(), points.y.data(), points.value.data()};
  for (int c = 0; c < 3; ++c) describe(moments[c], columns[c], n, r.mean[c], r.stdDev[c], r.min[c], r.max[c]);
}

}  // namespace qel
