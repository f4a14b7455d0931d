// Derived kinds computed from whole profiles: buoyancy frequency, dynamic
// height, first and second vertical derivatives and the vertical integral.
// Each needs a profile that covers the water column, resamples it where
// needed on the level scale and then estimates its result at every sample.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bromlet/fitting.h"
#include "bromlet/seawater.h"
#include "bromlet/statistics.h"
#include "qelmp/collection/derived_calculator.h"
#include "qelmp/collection/level_scale.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_set.h"

namespace qel {

namespace {

constexpr float kLevelRatio = 1.04f;
using Levels = std::array<float, kLevelScaleCount>;

// Converts buoyancy frequency in rad/s into cycles per hour. Kept at this
// value rather than 3600 / (2 pi) = 572.958: stored results and other
// programs' values of this variable rely on it.
constexpr double kCyclesPerHour = 573.066;

}  // namespace

void DerivedCalculator::estimateAt(int n, const float* x, const float* y, int m, const float* targets,
                                   float* result) const {
  std::fill(result, result + m, miss_);
  std::vector<float> at;
  std::vector<int> where;
  at.reserve(static_cast<size_t>(m));
  where.reserve(static_cast<size_t>(m));
  for (int j = 0; j < m; ++j) {
    if (targets[j] == miss_) continue;
    at.push_back(targets[j]);
    where.push_back(j);
  }
  if (at.empty() || n < 2) return;
  std::vector<float> estimate(at.size()), distance(at.size());
  float xmin, xmax;
  int first, last;
  bromlet::linest(n, x, y, miss_, static_cast<int>(at.size()), at.data(), estimate.data(), distance.data(), &xmin,
                  &xmax, &first, &last);
  for (size_t k = 0; k < at.size(); ++k) result[where[k]] = estimate[k];
}

void DerivedCalculator::finishProfile(int v) {
  const float* values = out(v);
  uint8_t* flags = outFlags(v);
  for (int i = 0; i < samples_; ++i) flags[i] = values[i] == miss_ ? uint8_t{kFlagBad} : uint8_t{kFlagUnknown};
  finish(v, samples_);
}

bool DerivedCalculator::covered(int z, int x) const {
  return present(z) && present(x) && st_.hasGoodCoverage(z, x, miss_, 1) != 0;
}

namespace {

// The level scale over the non-missing values of a profile's vertical variable.
Levels levelScale(const float* z, int n, float missing, float& zmin, float& zmax) {
  bromlet::mimaex(n, z, missing, &zmin, &zmax);
  Levels levels;
  makeLevelScale(levels.data(), zmin, zmax, kLevelRatio);
  return levels;
}

}  // namespace

// Brunt-Vaisala frequency in cycles per hour between neighbouring points of
// the profile, each pair of parcels brought adiabatically to its mean
// pressure.
void DerivedCalculator::buoyancyFrequency(int v) {
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3);
  if (!covered(z, t) || !covered(z, s)) return;
  const float lat = st_.header.lat;
  const float* zs = column(z);
  std::vector<float> P, T, S;
  if (std::strncmp(st_.header.type, "B", sizeof st_.header.type) == 0) {
    // Bottle stations: the profile resampled on the level scale, one level
    // beyond the sampled range at either end.
    float zmin, zmax;
    const Levels levels = levelScale(zs, samples_, miss_, zmin, zmax);
    Levels tl, sl;
    estimateAt(samples_, zs, column(t), kLevelScaleCount, levels.data(), tl.data());
    estimateAt(samples_, zs, column(s), kLevelScaleCount, levels.data(), sl.data());
    int first = 0;
    while (first < kLevelScaleCount - 1 && levels[first] < zmin) ++first;
    int last = kLevelScaleCount - 1;
    while (last > 0 && levels[last] > zmax) --last;
    for (int k = std::max(first - 1, 0); k <= std::min(last + 1, kLevelScaleCount - 1); ++k) {
      if (tl[k] == miss_ || sl[k] == miss_) continue;
      P.push_back(pressure(levels[k]));
      T.push_back(tl[k]);
      S.push_back(sl[k]);
    }
  } else {
    for (int i = 0; i < samples_; ++i) {
      const float zi = zs[i], ti = valueAt(t, i), si = valueAt(s, i);
      if (zi == miss_ || ti == miss_ || si == miss_) continue;
      P.push_back(pressure(zi));
      T.push_back(ti);
      S.push_back(si);
    }
  }
  const double g = bromlet::gravity(lat);
  std::vector<float> mid, frequency;
  for (size_t k = 0; k + 1 < P.size(); ++k) {
    const float p1 = P[k], p2 = P[k + 1];
    if (p2 == p1) continue;
    const float pm = (p1 + p2) / 2.0f;
    // Adiabatic temperature change over half the interval.
    const float d = static_cast<float>(bromlet::adtg(pm, (T[k] + T[k + 1]) / 2.0f, (S[k] + S[k + 1]) / 2.0f) *
                                       0.001 * (p2 - p1) / 2.0);
    const double w1 = bromlet::EOS80(pm, T[k] + d, S[k]);
    const double w2 = bromlet::EOS80(pm, T[k + 1] - d, S[k + 1]);
    const double q = g / ((w1 + w2) / 2.0);
    const double n2 = -0.1 * q * q * (w2 - w1) / (p2 - p1);
    mid.push_back(pm);
    frequency.push_back(static_cast<float>((n2 < 0.0 ? -1.0 : n2 > 0.0 ? 1.0 : 0.0) * std::sqrt(std::fabs(n2)) *
                                           kCyclesPerHour));
  }
  layOut(v);
  // The results sit at mean pressures and are estimated at the samples'
  // depths, as this variable has always been computed.
  estimateAt(static_cast<int>(mid.size()), mid.data(), frequency.data(), samples_, zs, out(v));
  finishProfile(v);
}

// Dynamic height in dyn m relative to the reference pressure.
void DerivedCalculator::dynamicHeight(int v) {
  const int z = input(v, 1), t = input(v, 2), s = input(v, 3);
  if (!covered(z, t) || !covered(z, s) || samples_ < 1) return;
  const float reference = variables_.vars[v].refValue;
  const float* zs = column(z);
  // The deepest sample's depth is compared with the reference pressure as
  // it stands: stored results rely on this test.
  const float deepest = zs[samples_ - 1];
  if (deepest == miss_ || deepest < reference) return;
  const size_t n = static_cast<size_t>(samples_);
  std::vector<float> p(n), anomaly(n), estimate(n), height(n);
  for (int i = 0; i < samples_; ++i) {
    const float zi = zs[i], ti = valueAt(t, i), si = valueAt(s, i);
    p[i] = zi == miss_ ? miss_ : pressure(zi);
    anomaly[i] = p[i] == miss_ || ti == miss_ || si == miss_
                     ? miss_
                     : static_cast<float>(bromlet::EOS80(p[i], ti, si) - bromlet::v350p(p[i]));
  }
  estimateAt(samples_, p.data(), anomaly.data(), samples_, p.data(), estimate.data());
  // Integrated from the first sample down; a gap ends the integral.
  height[0] = p[0] == miss_ ? miss_ : 0.0f;
  for (size_t i = 1; i < n; ++i) {
    const bool known = height[i - 1] != miss_ && p[i] != miss_ && estimate[i - 1] != miss_ && estimate[i] != miss_;
    height[i] = known ? height[i - 1] + (p[i - 1] - p[i]) * (estimate[i - 1] + estimate[i]) / 2.0f : miss_;
  }
  float at = reference;
  const float lastFirstVariable = st_.getValue(1, samples_ - 1, miss_);
  if (lastFirstVariable != miss_ && lastFirstVariable <= reference) at = lastFirstVariable;
  float atReference = miss_;
  estimateAt(samples_, p.data(), height.data(), 1, &at, &atReference);
  layOut(v);
  float* values = out(v);
  for (size_t i = 0; i < n; ++i)
    values[i] = height[i] == miss_ || atReference == miss_ ? miss_ : height[i] - atReference;
  finishProfile(v);
}

// First (per km) or second (per km squared) derivative of a variable with
// respect to the vertical variable, from the profile on the level scale.
void DerivedCalculator::verticalDerivative(int v, int order) {
  const int z = input(v, 1), x = input(v, 2);
  if (!covered(z, x) || !hasValues(x)) return;
  const float* zs = column(z);
  float zmin, zmax;
  const Levels L = levelScale(zs, samples_, miss_, zmin, zmax);
  Levels X;
  estimateAt(samples_, zs, column(x), kLevelScaleCount, L.data(), X.data());
  auto slope = [&](int j) {
    return X[j] == miss_ || X[j + 1] == miss_ ? miss_ : (X[j + 1] - X[j]) / (L[j + 1] - L[j]);
  };
  std::vector<float> position, derivative;
  if (order == 1) {
    for (int j = 0; j + 1 < kLevelScaleCount; ++j) {
      const float d = slope(j);
      position.push_back((L[j] + L[j + 1]) / 2.0f);
      derivative.push_back(d == miss_ ? miss_ : d * 1000.0f);
    }
  } else {
    for (int j = 0; j + 2 < kLevelScaleCount; ++j) {
      const float a = (L[j] + L[j + 1]) / 2.0f, b = (L[j + 1] + L[j + 2]) / 2.0f;
      const float lower = slope(j), upper = slope(j + 1);
      position.push_back((a + b) / 2.0f);
      derivative.push_back(lower == miss_ || upper == miss_ ? miss_ : (upper - lower) / (b - a) * 1000000.0f);
    }
  }
  layOut(v);
  estimateAt(static_cast<int>(position.size()), position.data(), derivative.data(), samples_, zs, out(v));
  finishProfile(v);
}

// Integral of a variable over the vertical variable in km, counted from the
// integration start (values above the start are negative).
void DerivedCalculator::verticalIntegral(int v) {
  const int z = input(v, 1), x = input(v, 2);
  if (!covered(z, x) || !hasValues(x)) return;
  const float* zs = column(z);
  float zmin, zmax;
  const Levels L = levelScale(zs, samples_, miss_, zmin, zmax);
  Levels X, I;
  estimateAt(samples_, zs, column(x), kLevelScaleCount, L.data(), X.data());
  I[0] = 0.0f;
  for (int j = 0; j + 1 < kLevelScaleCount; ++j)
    I[j + 1] = I[j] == miss_ || X[j] == miss_ || X[j + 1] == miss_ ? miss_
                                                                   : I[j] + (X[j] + X[j + 1]) * (L[j + 1] - L[j]) * 0.0005f;
  float from = variables_.vars[v].refValue;
  const float deepest = zs[samples_ - 1];
  if (deepest != miss_ && deepest <= from) from = deepest;
  constexpr int kUsed = kLevelScaleCount - 1;  // the start and the result use L0..L60
  float atStart = miss_;
  estimateAt(kUsed, L.data(), I.data(), 1, &from, &atStart);
  for (float& value : I) value = value == miss_ || atStart == miss_ ? miss_ : value - atStart;
  layOut(v);
  estimateAt(kUsed, L.data(), I.data(), samples_, zs, out(v));
  finishProfile(v);
}

}  // namespace qel
