#pragma once
// Which user points the drawing routines draw.
#include <cmath>

#include "bromlet/constants.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Neither coordinate missing nor no number.
inline bool drawable(float x, float y, float missing = xmiss) {
  return x != missing && y != missing && std::isfinite(x) && std::isfinite(y);
}

}  // namespace drawing
}  // namespace bromlet
