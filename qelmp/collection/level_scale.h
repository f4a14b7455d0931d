#pragma once
// The scale of 62 levels on which profiles are resampled: it spans a value
// range plus 5 percent of it on either side, each interval `ratio` times
// wider than the one before. The vertical derived-variable calculators use
// it with the ratio 1.04; the plot windows draw on the same scale.
namespace qel {

inline constexpr int kLevelScaleCount = 62;

// levels[k] = (minimum - 0.05 R) + 1.1 R s_k / s_61 with s_0 = 0,
// s_k = s_(k-1) + ratio^(k-1) and R = maximum - minimum (1.0 when R <= 1.0).
void makeLevelScale(float* levels, float minimum, float maximum, float ratio);

}  // namespace qel
