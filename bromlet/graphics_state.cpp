/*
 * Holds the shared graphics state and converts doubles to int32 pixels with saturation, because
 * casting NaN or out-of-range values is undefined.
 */
#include <cmath>
#include <cstdint>

#include "bromlet/drawing_state.h"

namespace bromlet {

GraphicsState mCGS;

int32_t truncToPixel(double p) {
  if (std::isnan(p)) return 0;
  if (p <= -2147483648.0) return INT32_MIN;
  if (p >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::trunc(p));
}

}  // namespace bromlet
