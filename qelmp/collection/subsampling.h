#pragma once
// Thinning of dense profiles: a sample is kept when the deciding variable
// has moved on far enough since the last kept sample.
#include <cstdint>
#include <vector>

namespace qel {

struct SubsamplingSettings {
  int32_t enabled = 0;   // 0 keeps every sample
  int32_t variable = 0;  // deciding variable
  float factor = 0.0f;   // b
  float offset = 0.0f;   // a
};

// Indices of the samples to keep: the first and the last always; sample i in
// between when its value is above (1 + b) * v + a, v being the value of the
// last kept sample.
std::vector<int> subsampleLevels(const SubsamplingSettings& settings, const float* values, int n);

}  // namespace qel
