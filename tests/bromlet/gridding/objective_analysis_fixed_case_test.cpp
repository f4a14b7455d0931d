// The estimates of the fixed case (oa_fixed_case.h) against the values an
// earlier, plainer implementation of the estimate gave (value, spread and
// mean squared distance within 1e-6 relative, the same number of points),
// and against the estimate formula worked out here point by point in
// double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/objective_analysis.h"
#include "tests/bromlet/gridding/oa_fixed_case.h"
#include "tests/support/test_paths.h"

namespace {

struct Recorded {
  float lengthFactor = 0;
  size_t position = 0;
  double value = 0;
  double spread = 0, dist2 = 0;
  int count = 0;
};

std::vector<Recorded> recordedEstimates() {
  std::ifstream in(qel::test::sourceDir() + "/tests/data/gridding/oa_fixed_case_estimates.txt");
  std::vector<Recorded> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Recorded r;
    fields >> r.lengthFactor >> r.position >> r.value >> r.spread >> r.dist2 >> r.count;
    rows.push_back(r);
  }
  return rows;
}

bool near(double actual, double expected, double relative = 1.0e-6) {
  return std::fabs(actual - expected) <= relative * std::max(std::fabs(expected), 1.0e-30);
}

struct Formula {
  double value = 0;
  float spread = bromlet::kOANoEstimate, dist2 = bromlet::kOANoEstimate;
  int count = 0;
};

// The first and last tile of a search box end, c -+ r, along one axis.
void boxTiles(double c, double r, float origin, float width, float inv, int* lo, int* hi) {
  const double reach = width < 0.0f ? -r : r;
  const auto tile = [&](double end) {
    return static_cast<int>(std::clamp((end - origin) * inv, 0.0, double(bromlet::kOATiles - 1)));
  };
  *lo = std::min(tile(c - reach), tile(c + reach));
  *hi = std::max(tile(c - reach), tile(c + reach));
}

// The estimate at (xs, ys) as the formula has it: tile by tile of the
// search box, point by point, each weight interpolated in ExpValue, every
// sum in double.
Formula formulaEstimate(const bromlet::OASet& s, float xs, float ys, float Lx, float Ly) {
  float ax = 2.0f * s.xAxis.invMaxLength / Lx, ay = 2.0f * s.yAxis.invMaxLength / Ly;
  Formula e;
  for (int pass = 0; pass < 3; ++pass) {
    int ixA, ixB, iyA, iyB;
    boxTiles(xs, 3.0f / ax, s.tileX0, s.tileDx, s.tileInvDx, &ixA, &ixB);
    boxTiles(ys, 3.0f / ay, s.tileY0, s.tileDy, s.tileInvDy, &iyA, &iyB);
    double W = 0, A = 0, C = 0, D = 0, S1 = 0, S2 = 0, E = 0;
    int count = 0;
    for (int iy = iyA; iy <= iyB; ++iy)
      for (int ix = ixA; ix <= ixB; ++ix)
        for (int k = s.tileFirst[ix][iy]; k <= s.tileLast[ix][iy]; ++k) {
          if (s.inUse[k] == 0) continue;
          const float dx = std::fabs(xs - s.xScaled[k]), dy = std::fabs(ys - s.yScaled[k]);
          // One rounding per operation, as the formula has it (no fused terms).
          const float px = ax * dx, py = ay * dy;
          const float sx = px * px, sy = py * py;
          const float d2 = sx + sy;
          if (!(d2 < 10.0f)) continue;
          const float t = 10.0f * d2;
          const int i = static_cast<int>(t);
          const float f = t - static_cast<float>(i);
          const double above = i < 100 ? double(bromlet::ExpValue[i + 1]) : 0.0;
          const double w = double(bromlet::ExpValue[i]) * double(1.0f - f) + above * double(f);
          const double v = s.value[k], wt = s.weight[k];
          const double nx = double(dx) / s.xAxis.maxLength, ny = double(dy) / s.yAxis.maxLength;
          W += w;
          A += wt * w;
          C += v * wt * w;
          D += nx * nx + ny * ny;
          S1 += v;
          S2 += v * v;
          E += s.error[k];
          ++count;
        }
    if (count > 0) {
      e.value = C / A;
      e.count = count;
      e.dist2 = static_cast<float>(D / count);
      e.spread = static_cast<float>(count > 1 ? std::sqrt((S2 - S1 * S1 / count) / (count - 1)) : E);
    }
    if (W >= 0.1 && count >= 2) break;
    ax *= 0.5f;
    ay *= 0.5f;
  }
  return e;
}

}  // namespace

TEST(OAEstimateValueT, FixedCaseKeepsTheEstimatesOfThePlainImplementation) {
  const std::vector<Recorded> recorded = recordedEstimates();
  bromlet::OASet set;
  gridding_test::fixedCaseSet(set);
  const std::vector<gridding_test::FixedCasePosition> at = gridding_test::fixedCasePositions(set);
  ASSERT_EQ(recorded.size(), std::size(gridding_test::kFixedCaseLengthFactors) * at.size());
  int differing = 0;
  for (const Recorded& r : recorded) {
    ASSERT_LT(r.position, at.size());
    float spread = 0, dist2 = 0;
    int count = -1;
    const double value = bromlet::OAEstimateValueT(at[r.position].xs, at[r.position].ys, r.lengthFactor,
                                                   r.lengthFactor, &spread, &dist2, &count, &set);
    const bool same = count == r.count && near(value, r.value) && near(spread, r.spread) && near(dist2, r.dist2);
    if (!same && ++differing <= 10)
      ADD_FAILURE() << "L " << r.lengthFactor << " position " << r.position << ": value " << value << " (was "
                    << r.value << "), spread " << spread << " (" << r.spread << "), dist2 " << dist2 << " ("
                    << r.dist2 << "), count " << count << " (" << r.count << ")";
  }
  EXPECT_EQ(differing, 0);
}

TEST(OAEstimateValueT, FixedCaseFollowsTheFormulaPointByPoint) {
  // Every position of the fixed case with the three length factors and two
  // that differ between the axes: estimates of one to three passes, from a
  // handful of points to over a thousand, points close enough to a node for
  // the first table entry. The value within 1e-12 (the weights are exact,
  // only the order of the additions may differ), the spread within 1e-9;
  // the distances may be summed in float first: 1e-6.
  bromlet::OASet set;
  gridding_test::fixedCaseSet(set);
  const std::vector<gridding_test::FixedCasePosition> at = gridding_test::fixedCasePositions(set);
  const std::pair<float, float> lengthFactors[] = {
      {0.25f, 0.25f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {0.7f, 1.9f}, {2.6f, 0.4f}};
  int differing = 0, estimated = 0;
  for (const auto& [Lx, Ly] : lengthFactors)
    for (size_t position = 0; position < at.size(); ++position) {
      const float xs = at[position].xs, ys = at[position].ys;
      const Formula expected = formulaEstimate(set, xs, ys, Lx, Ly);
      Formula e;
      e.value = bromlet::OAEstimateValueT(xs, ys, Lx, Ly, &e.spread, &e.dist2, &e.count, &set);
      estimated += expected.count > 0;
      const bool same = e.count == expected.count && near(e.value, expected.value, 1.0e-12) &&
                        near(e.spread, expected.spread, 1.0e-9) && near(e.dist2, expected.dist2, 1.0e-6);
      if (!same && ++differing <= 10)
        ADD_FAILURE() << "L " << Lx << " x " << Ly << " position " << position << ": value " << e.value << " ("
                      << expected.value << "), spread " << e.spread << " (" << expected.spread << "), dist2 "
                      << e.dist2 << " (" << expected.dist2 << "), count " << e.count << " (" << expected.count << ")";
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(estimated, 4 * static_cast<int>(at.size()));
}
