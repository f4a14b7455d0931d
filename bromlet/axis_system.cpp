#include "bromlet/axis_system.h"

#include <cmath>
#include <limits>

namespace bromlet {

AxisSystem VX;
AxisSystem VY;

// The extended-precision result: the reference that fixes every pixel.
int32_t AxisSystem::extendedPixel(float value) const {
  const AxisSystem& a = *this;
  const long double p = (static_cast<long double>(value) - a.umin) * a.pixPerUser + a.pix0;
  constexpr long double lo = std::numeric_limits<int32_t>::min();
  constexpr long double hi = std::numeric_limits<int32_t>::max();
  if (std::isnan(p)) return a.pix0;
  if (p <= lo) return std::numeric_limits<int32_t>::min();
  if (p >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(p));
}

void AxisSystem::pixels(const float* values, int n, int32_t* out) const {
  // Without a branch, so that the compiler converts several values at once.
  // The double path never gives kUndecided (its results lie within 2e9 of
  // zero), which marks the values left to the extended path.
  constexpr int32_t kUndecided = std::numeric_limits<int32_t>::min();
  const double origin = pix0, originSize = std::abs(origin);
  for (int k = 0; k < n; ++k) {
    const double scaled = (static_cast<double>(values[k]) - umin) * pixPerUser;
    const double p = scaled + origin;
    const bool inRange = std::abs(p) < 2.0e9;
    const int32_t whole = static_cast<int32_t>(inRange ? p : 0.0);
    const double fraction = std::abs(p - static_cast<double>(whole));
    const double margin = (std::abs(scaled) + originSize) * 0x1p-48;
    out[k] = (inRange & (fraction > margin) & (fraction < 1.0 - margin)) ? whole : kUndecided;
  }
  for (int k = 0; k < n; ++k)
    if (out[k] == kUndecided) out[k] = extendedPixel(values[k]);
}

float AxisSystem::user(int32_t pixel) const {
  return pixPerUser != 0.0f ? static_cast<float>(pixel - pix0) / pixPerUser + umin : umin;
}

float AxisSystem::userAtPixelMiddle(int32_t pixel) const {
  return pixPerUser != 0.0f ? (static_cast<float>(pixel - pix0) + 0.5f) / pixPerUser + umin : umin;
}

}  // namespace bromlet
