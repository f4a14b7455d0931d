// Writes the labels of the reference cast set (neutral_density_cases.h) as
// the reference table of the labelling test:
//   make_neutral_density_reference <tables directory>/ > neutral_density_labels.csv
// The table in the repository was made once, before the labelling was
// reorganised for speed, and holds the labels the faster code must reproduce.
#include <cstdio>
#include <memory>
#include <vector>

#include "bromlet/neutral_density.h"
#include "tests/bromlet/geo/neutral_density_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory of llp.fdt and stga.fdt>/\n", argv[0]);
    return 2;
  }
  auto nd = std::make_unique<bromlet::NeutralDensityTables>();
  if (bromlet::NDopen(nd.get(), argv[1]) != 0) {
    std::fprintf(stderr, "cannot open the tables in %s\n", argv[1]);
    return 1;
  }
  std::printf("# Neutral density of the reference cast set (tests/bromlet/geo/neutral_density_cases.h),\n");
  std::printf("# one row per sample in cast order: the call's result, gamma_n, lower and upper error bar\n");
  std::printf("# (missing -9; outputs of a call that answers 1 stay at the fill value -1).\n");
  std::printf("result,gamma,lo,hi\n");
  for (const bromlet::test::CaseCast& c : bromlet::test::referenceCasts(*nd)) {
    const size_t n = c.s.size();
    std::vector<float> g(n, -1.0f), lo(n, -1.0f), hi(n, -1.0f);
    const int result = bromlet::NDgamma_n(c.s.data(), c.t.data(), c.p.data(), static_cast<int>(n), c.lon,
                                          c.lat, g.data(), lo.data(), hi.data(), -9.0f, nd.get());
    for (size_t k = 0; k < n; ++k) std::printf("%d,%.9g,%.9g,%.9g\n", result, g[k], lo[k], hi[k]);
  }
  return 0;
}
