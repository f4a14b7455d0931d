#pragma once
// When a station's profile of a variable covers it well enough
// (RStation::hasGoodCoverage): more than minCoveragePercent of its samples
// hold values, at least minCoverageLevels levels do, and no two levels lie
// gapBase + gapFactor * their mean depth (at most gapMax) apart or more.
#include <cstdint>

namespace qel {

struct CoverageRule {
  int32_t minCoverageLevels = 4;
  int32_t minCoveragePercent = 60;
  float gapBase = 175.0f;
  float gapFactor = 0.5f;
  float gapMax = 700.0f;
};

}  // namespace qel
