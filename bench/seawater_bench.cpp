// Per-sample cost of the seawater routines that every replot calls for every
// sample of every station: theta, sigma / EOS80 and SoundVel over 10^6
// generated (P, T, S) samples. The counter s_per_sample is the time per sample.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bromlet/seawater.h"

namespace {

constexpr int kSamples = 1000000;

struct Samples {
  std::vector<float> p, t, s;
};

// Ocean-like samples: pressure 0..6000 dbar, temperature -2..30 degC, salinity 33..37.
const Samples& samples() {
  static const Samples data = [] {
    Samples d;
    std::mt19937 gen(1983);
    std::uniform_real_distribution<float> pressure(0.0f, 6000.0f), temperature(-2.0f, 30.0f),
        salinity(33.0f, 37.0f);
    d.p.resize(kSamples);
    d.t.resize(kSamples);
    d.s.resize(kSamples);
    for (int i = 0; i < kSamples; ++i) {
      d.p[i] = pressure(gen);
      d.t[i] = temperature(gen);
      d.s[i] = salinity(gen);
    }
    return d;
  }();
  return data;
}

template <typename Routine>
void runOverSamples(benchmark::State& state, Routine routine) {
  const Samples& d = samples();
  for (auto _ : state) {
    double sum = 0.0;
    for (int i = 0; i < kSamples; ++i) sum += routine(d.p[i], d.t[i], d.s[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
  state.counters["s_per_sample"] =
      benchmark::Counter(kSamples, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_theta(benchmark::State& state) {
  runOverSamples(state, [](float p, float t, float s) { return bromlet::theta(p, t, s, 0.0f); });
}
void BM_sigma(benchmark::State& state) {
  runOverSamples(state, [](float p, float t, float s) { return bromlet::sigma(p, t, s); });
}
void BM_EOS80(benchmark::State& state) {
  runOverSamples(state, [](float p, float t, float s) { return bromlet::EOS80(p, t, s); });
}
void BM_SoundVel(benchmark::State& state) {
  runOverSamples(state, [](float p, float t, float s) { return bromlet::SoundVel(p, t, s); });
}

}  // namespace

BENCHMARK(BM_theta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sigma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EOS80)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundVel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
