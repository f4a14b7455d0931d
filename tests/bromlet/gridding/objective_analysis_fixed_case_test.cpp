// The estimates of the fixed case (oa_fixed_case.h) against the values an
// earlier, plainer implementation of the estimate gave: value, spread and
// mean squared distance within 1e-6 relative, the same number of points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

bool near(double actual, double expected) {
  return std::fabs(actual - expected) <= 1.0e-6 * std::max(std::fabs(expected), 1.0e-30);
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
