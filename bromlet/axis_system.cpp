#include "bromlet/axis_system.h"

#include <cmath>
#include <limits>

namespace bromlet {

AxisSystem VX;
AxisSystem VY;

namespace {

// The extended-precision result: the reference that fixes every pixel.
int32_t extendedPixel(const AxisSystem& a, float value) {
  const long double p = (static_cast<long double>(value) - a.umin) * a.pixPerUser + a.pix0;
  constexpr long double lo = std::numeric_limits<int32_t>::min();
  constexpr long double hi = std::numeric_limits<int32_t>::max();
  if (std::isnan(p)) return a.pix0;
  if (p <= lo) return std::numeric_limits<int32_t>::min();
  if (p >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(p));
}

}  // namespace

// Truncating an x87 value switches the rounding mode twice, which costs more
// than the rest of the map's station loop. Double precision gives the same
// integer part whenever the result lies farther from an integer than both
// computations can err (a few units of 2^-53 of the terms); only results that
// close to an integer take the extended path.
int32_t AxisSystem::pixel(float value) const {
  const double scaled = (static_cast<double>(value) - umin) * pixPerUser;
  const double p = scaled + pix0;
  if (std::abs(p) < 2.0e9) {
    const double whole = static_cast<double>(static_cast<int64_t>(p));
    const double fraction = std::abs(p - whole);
    const double margin = (std::abs(scaled) + std::abs(static_cast<double>(pix0))) * 0x1p-48;
    if (fraction > margin && fraction < 1.0 - margin) return static_cast<int32_t>(whole);
  }
  return extendedPixel(*this, value);
}

float AxisSystem::user(int32_t pixel) const {
  return pixPerUser != 0.0f ? static_cast<float>(pixel - pix0) / pixPerUser + umin : umin;
}

float AxisSystem::userAtPixelMiddle(int32_t pixel) const {
  return pixPerUser != 0.0f ? (static_cast<float>(pixel - pix0) + 0.5f) / pixPerUser + umin : umin;
}

}  // namespace bromlet
