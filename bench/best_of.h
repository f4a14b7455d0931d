#pragma once
// The best of a benchmark's repetitions, the figure the peer scripts report
// (best of several runs): register with ComputeStatistics("min", bestOf).
#include <algorithm>
#include <vector>

inline double bestOf(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }
