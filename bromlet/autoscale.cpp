/*
 * Derives a label step of 1, 2 or 5 times a power of ten from the range's size, then rounds the
 * ends outwards to half steps.
 */
#include "bromlet/autoscale.h"

#include <cmath>

namespace bromlet {

void AutoScale(float a, float b, float* min, float* max, float* start, float* tic, float* ltic) {
  const float d = std::fabs(a - b);
  if (d == 0.0f || !std::isfinite(d)) {
    // No range (or no usable one): a unit either side of a.
    *min = a - 1.0f;
    *max = a + 1.0f;
    *start = *min;
    *tic = 0.1f;
    *ltic = 0.5f;
    return;
  }
  // Taking 0.5 off the logarithm keeps d / u between about 3.2 and 32: for 3..47, d = 44 gives u =
  // 10, n = 4 and labels every 10.
  const float u = std::pow(10.0f, std::floor(std::log10(d) - 0.5f));
  const float n = std::trunc(d / u);
  float labelStep;
  if (n < 3.0f)
    labelStep = 0.5f * u;
  else if (n <= 6.0f)
    labelStep = u;
  else if (n <= 12.0f)
    labelStep = 2.0f * u;
  else
    labelStep = 5.0f * u;
  const float tickStep = labelStep * 0.5f;
  // Floor and ceil swap with direction: 3..47 becomes 0..50 starting at 10, 47..3 becomes 50..0
  // starting at 40.
  if (b > a) {
    *min = std::floor(a / tickStep) * tickStep;
    *max = std::ceil(b / tickStep) * tickStep;
    *start = std::ceil(a / labelStep) * labelStep;
    *tic = tickStep;
    *ltic = labelStep;
  } else {
    *min = std::ceil(a / tickStep) * tickStep;
    *max = std::floor(b / tickStep) * tickStep;
    *start = std::floor(a / labelStep) * labelStep;
    *tic = -tickStep;
    *ltic = -labelStep;
  }
}

}  // namespace bromlet
