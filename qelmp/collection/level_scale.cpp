/*
 * Sums the growing interval widths first, then scales the sums onto the widened range.
 */
#include "qelmp/collection/level_scale.h"

namespace qel {

void makeLevelScale(float* levels, float minimum, float maximum, float ratio) {
  double range = double(maximum) - double(minimum);
  // Equal or reversed limits also count as a range of 1.0: 3 to 3 gives levels from 2.95 to 4.05.
  if (range <= 1.0) range = 1.0;
  double sums[kLevelScaleCount];
  sums[0] = 0.0;
  double step = 1.0;  // ratio^(k-1)
  for (int k = 1; k < kLevelScaleCount; ++k) {
    sums[k] = sums[k - 1] + step;
    step *= ratio;
  }
  const double base = double(minimum) - 0.05 * range;
  for (int k = 0; k < kLevelScaleCount; ++k)
    levels[k] = static_cast<float>(base + 1.1 * range * sums[k] / sums[kLevelScaleCount - 1]);
}

}  // namespace qel
