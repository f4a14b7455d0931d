// A two-dimensional objective analysis as a gridded window does it: 10^4
// scattered observations (denser in one corner, as ship tracks are) gridded
// onto 200 x 100 nodes. BM_GridTenThousandPoints times the whole analysis
// (axis grids by data density, scaling, tile sort, one estimate per node);
// BM_PrepareTenThousandPoints times the preparation alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bromlet/objective_analysis.h"

namespace {

constexpr int kPoints = 10000;

struct Observations {
  std::vector<float> x, y, value;
};

const Observations& observations() {
  static const Observations data = [] {
    Observations d;
    std::mt19937 gen(2024);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int k = 0; k < kPoints; ++k) {
      // Half the points crowd into the lower left quarter.
      const bool crowded = k % 2 == 0;
      const float x = crowded ? 50.0f * u(gen) : 200.0f * u(gen);
      const float y = crowded ? 25.0f * u(gen) : 100.0f * u(gen);
      d.x.push_back(x);
      d.y.push_back(y);
      d.value.push_back(10.0f + std::sin(x * 0.05f) * std::cos(y * 0.07f) + 0.01f * x);
    }
    return d;
  }();
  return data;
}

// Points, axis grids (5 % length scales), scaling, tiles and sort.
void prepare(bromlet::OASet& set) {
  const Observations& d = observations();
  bromlet::OAAllocSet(&set, 10.0f, 5.0f, 200, kPoints);  // 200 x 100 nodes
  for (int k = 0; k < kPoints; ++k) {
    set.x[k] = d.x[k];
    set.y[k] = d.y[k];
    set.value[k] = d.value[k];
    set.error[k] = set.weight[k] = 1.0f;
    set.inUse[k] = 1;
  }
  set.nPoints = kPoints;
  set.xmin = 0;
  set.xmax = 200;
  set.ymin = 0;
  set.ymax = 100;
  bromlet::OASetupAxisGrid(set.x.data(), kPoints, set.xmin, set.xmax, 5.0f, set.xAxis.nodes.data(),
                           set.xAxis.lengths.data(), set.xAxis.nNodes);
  bromlet::OASetupAxisGrid(set.y.data(), kPoints, set.ymin, set.ymax, 5.0f, set.yAxis.nodes.data(),
                           set.yAxis.lengths.data(), set.yAxis.nNodes);
  bromlet::OAScaleTransformation(&set);
  bromlet::OAInitializeTiles(&set);
  bromlet::OASortDataPoints(&set);
}

void BM_PrepareTenThousandPoints(benchmark::State& state) {
  for (auto _ : state) {
    bromlet::OASet set;
    prepare(set);
    benchmark::DoNotOptimize(set.tileLast[39][39]);
  }
}

void BM_GridTenThousandPoints(benchmark::State& state) {
  for (auto _ : state) {
    bromlet::OASet set;
    prepare(set);
    const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
    for (int iy = 0; iy < ny; ++iy)
      for (int ix = 0; ix < nx; ++ix) {
        const int node = iy * nx + ix;
        int count = 0;
        set.field[node] = static_cast<float>(bromlet::OAEstimateValueT(
            set.xAxis.scaledNodes[ix], set.yAxis.scaledNodes[iy], 1.0f, 1.0f, &set.spread[node],
            &set.relError[node], &count, &set));
      }
    benchmark::DoNotOptimize(set.field.data());
  }
  state.counters["nodes"] = 200 * 100;
}

}  // namespace

BENCHMARK(BM_PrepareTenThousandPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTenThousandPoints)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
