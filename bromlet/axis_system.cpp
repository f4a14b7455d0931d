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

float AxisSystem::user(int32_t pixel) const {
  return pixPerUser != 0.0f ? static_cast<float>(pixel - pix0) / pixPerUser + umin : umin;
}

float AxisSystem::userAtPixelMiddle(int32_t pixel) const {
  return pixPerUser != 0.0f ? (static_cast<float>(pixel - pix0) + 0.5f) / pixPerUser + umin : umin;
}

}  // namespace bromlet
