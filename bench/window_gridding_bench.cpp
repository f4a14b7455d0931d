// Gridding of a window's points as the SURFACE and SCATTER windows do it:
// 10^4 scattered points onto a grid of 200 x 100 nodes through
// gridWindowData, quick gridding and weighted-mean gridding, each with its
// grid set-up (setupWindowGrid). Reference: a linear triangulation of the
// same points onto the same grid takes about 50 ms on this machine class.
// The gridding runs with the main window's events (WindowEventsHost).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/gui_benchmark_main.h"
#include "bench/window_events_host.h"
#include "bromlet/objective_analysis.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/gridding.h"
#include "qelmp/views/windows/window_field_data.h"

namespace {

constexpr int kPoints = 10000;

// 10^4 points over 0..200 x 0..100, half of them crowded into a corner.
void fillPoints(bromlet::OASet& set) {
  std::mt19937 gen(2024);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  set.nPoints = 0;
  for (int k = 0; k < kPoints; ++k) {
    const bool crowded = k % 2 == 0;
    const float x = crowded ? 50.0f * u(gen) : 200.0f * u(gen);
    const float y = crowded ? 25.0f * u(gen) : 100.0f * u(gen);
    const auto i = static_cast<size_t>(set.nPoints++);
    set.x[i] = x;
    set.y[i] = y;
    set.value[i] = 10.0f + std::sin(x * 0.05f) * std::cos(y * 0.07f) + 0.01f * x;
    set.error[i] = set.weight[i] = 1.0f;
    set.inUse[i] = 1;
  }
}

qel::WindowSettings window(int plotMode) {
  qel::WindowSettings w;
  w.xMin = 0.0f;
  w.xMax = 200.0f;
  w.yMin = 0.0f;
  w.yMax = 100.0f;
  w.plotMode = plotMode;
  return w;
}

void gridPoints(benchmark::State& state, int plotMode) {
  WindowEventsHost host("/tmp/");
  const qel::WindowSettings w = window(plotMode);
  int finished = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bromlet::OASet set;
    bromlet::OAAllocSet(&set, 200.0f, 100.0f, 200, kPoints);
    fillPoints(set);
    state.ResumeTiming();
    qel::setupWindowGrid(set, w, "x", "y", "z");
    finished = qel::gridWindowData(set, w, host, host.runStatus());
    state.PauseTiming();
    bromlet::OAFreeSet(&set);
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(finished);
}

void BM_QuickGridding(benchmark::State& state) { gridPoints(state, 1); }
void BM_WeightedMeanGridding(benchmark::State& state) { gridPoints(state, 2); }

BENCHMARK(BM_QuickGridding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightedMeanGridding)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
