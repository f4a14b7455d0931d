#include "bromlet/axis_system.h"

#include <cmath>
#include <limits>

namespace bromlet {

AxisSystem VX;
AxisSystem VY;

int32_t AxisSystem::pixel(float value) const {
  const long double p = (static_cast<long double>(value) - umin) * pixPerUser + pix0;
  constexpr long double lo = std::numeric_limits<int32_t>::min();
  constexpr long double hi = std::numeric_limits<int32_t>::max();
  if (std::isnan(p)) return pix0;
  if (p <= lo) return std::numeric_limits<int32_t>::min();
  if (p >= hi) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(p));
}

}  // namespace bromlet
