/*
 * Compares each inner sample with the last kept one, so the threshold moves only on a keep;
 * settings.enabled and settings.variable are not consulted here.
 */
#include "qelmp/collection/subsampling.h"

namespace qel {

std::vector<int> subsampleLevels(const SubsamplingSettings& settings, const float* values, int n) {
  std::vector<int> chosen;
  if (n < 1) return chosen;
  chosen.push_back(0);
  if (n == 1) return chosen;
  float last = values[0];
  for (int i = 1; i < n - 1; ++i) {
    if (values[i] > (1.0f + settings.factor) * last + settings.offset) {
      chosen.push_back(i);
      last = values[i];
    }
  }
  chosen.push_back(n - 1);
  return chosen;
}

}  // namespace qel
