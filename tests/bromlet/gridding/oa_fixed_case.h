#pragma once
// A fixed gridding case whose estimates were written to
// tests/data/gridding/oa_fixed_case_estimates.txt by the estimate of an
// earlier, plainer implementation (one tile at a time, one point at a time):
// 3000 points from an explicit generator (no library distribution, so the
// same on every machine), two thirds crowded into a corner, errors between
// 0.5 and 2, every 17th point flagged off; axis grids by data density on
// 40 x 20 nodes; estimates at every node with the length factors 0.25 (the
// sparse parts need the second and third pass), 1 and 2, and at positions
// outside the data.
#include <cstdint>
#include <vector>

#include "bromlet/objective_analysis.h"

namespace gridding_test {

inline constexpr int kFixedCasePoints = 3000;
inline constexpr float kFixedCaseLengthFactors[] = {0.25f, 1.0f, 2.0f};

// Uniform floats in [0, 1) with 24 bits, from a 32-bit linear congruential generator.
class FixedCaseRandom {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }

 private:
  uint32_t state_ = 20240611u;
};

inline void fixedCaseSet(bromlet::OASet& set) {
  bromlet::OAAllocSet(&set, 2.0f, 1.0f, 40, kFixedCasePoints);  // 40 x 20 nodes
  FixedCaseRandom random;
  for (int k = 0; k < kFixedCasePoints; ++k) {
    const bool crowded = k % 3 != 0;
    const float x = (crowded ? 40.0f : 160.0f) * random.next();
    const float y = (crowded ? 20.0f : 80.0f) * random.next();
    set.x[k] = x;
    set.y[k] = y;
    set.value[k] = 10.0f + 0.02f * x - 0.0003f * x * y + 0.001f * y * y;
    set.error[k] = 0.5f + 1.5f * random.next();
    set.weight[k] = 1.0f / set.error[k];
    set.inUse[k] = k % 17 == 5 ? 0 : 1;
  }
  set.nPoints = kFixedCasePoints;
  set.xmin = 0.0f;
  set.xmax = 160.0f;
  set.ymin = 0.0f;
  set.ymax = 80.0f;
  bromlet::OASetupAxisGrid(set.x.data(), kFixedCasePoints, set.xmin, set.xmax, 5.0f, set.xAxis.nodes.data(),
                           set.xAxis.lengths.data(), set.xAxis.nNodes);
  bromlet::OASetupAxisGrid(set.y.data(), kFixedCasePoints, set.ymin, set.ymax, 8.0f, set.yAxis.nodes.data(),
                           set.yAxis.lengths.data(), set.yAxis.nNodes);
  bromlet::OAScaleTransformation(&set);
  bromlet::OAInitializeTiles(&set);
  bromlet::OASortDataPoints(&set);
}

struct FixedCasePosition {
  float xs, ys;  // scaled
};

// Every node row by row, then a line of positions left of, above, right of
// and below the data (scaled coordinates).
inline std::vector<FixedCasePosition> fixedCasePositions(const bromlet::OASet& set) {
  std::vector<FixedCasePosition> at;
  const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
  for (int iy = 0; iy < ny; ++iy)
    for (int ix = 0; ix < nx; ++ix) at.push_back({set.xAxis.scaledNodes[ix], set.yAxis.scaledNodes[iy]});
  const float xEnd = set.xAxis.scaledNodes[nx - 1], yEnd = set.yAxis.scaledNodes[ny - 1];
  for (int i = 0; i <= 10; ++i) {
    const float f = static_cast<float>(i) / 10.0f;
    at.push_back({-0.3f * xEnd, f * yEnd});
    at.push_back({f * xEnd, 1.2f * yEnd});
    at.push_back({1.05f * xEnd, f * yEnd});
    at.push_back({f * xEnd, -2.0f * yEnd});
  }
  return at;
}

}  // namespace gridding_test
