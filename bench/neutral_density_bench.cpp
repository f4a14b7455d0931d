// Neutral density of whole collections: every station of a large collection
// is labelled when a Neutral Density variable is shown. The cast set is made
// from the reference data itself: 1000 stations of 100 samples each, placed
// between the reference casts of deep-ocean cells all over the globe.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench_size.h"
#include "bromlet/neutral_density.h"

namespace {

using namespace bromlet;

struct Station {
  float lon, lat;
  std::vector<float> s, t, p;
};

std::vector<Station> makeStations(const NeutralDensityTables& nd, int count, int samples) {
  std::vector<int> deep;
  for (int c = 0; c < kNdCastCount; ++c) {
    const float lat = nd.latGrid[c / kNdLonCount] + 2;
    if (nd.levelCount[c] >= 25 && lat >= -78 && lat <= 62) deep.push_back(c);
  }
  std::vector<Station> stations;
  for (int i = 0; i < count; ++i) {
    const int c = deep[(static_cast<size_t>(i) * 7919) % deep.size()];
    const int n = nd.levelCount[c];
    const float* cs = nd.casts.get() + static_cast<size_t>(c) * kNdCastFloats;
    const float* ct = cs + kNdLevelCount;
    Station st{nd.lonGrid[c % kNdLonCount] + 2, nd.latGrid[c / kNdLonCount] + 2, {}, {}, {}};
    for (int k = 0; k < samples; ++k) {
      const float p = nd.pressureGrid[n - 1] * 0.98f * k / (samples - 1);
      int j = 0;
      while (j + 2 < n && nd.pressureGrid[j + 1] < p) ++j;
      const float r = (p - nd.pressureGrid[j]) / (nd.pressureGrid[j + 1] - nd.pressureGrid[j]);
      st.p.push_back(p);
      st.s.push_back(cs[j] + r * (cs[j + 1] - cs[j]) + 0.01f * std::sin(0.7f * k));
      st.t.push_back(ct[j] + r * (ct[j + 1] - ct[j]) + 0.05f * std::cos(0.3f * k));
    }
    stations.push_back(std::move(st));
  }
  return stations;
}

void BM_NeutralDensity(benchmark::State& state) {
  const std::filesystem::path dir = QEL_GAMMA_N_DIR;
  auto nd = std::make_unique<NeutralDensityTables>();
  if (NDopen(nd.get(), dir.string().c_str()) != 0) {
    state.SkipWithError(("neutral-density tables not found in " + dir.string()).c_str());
    return;
  }
  const int samples = 100;
  const auto stations = makeStations(*nd, benchSize(static_cast<int>(state.range(0))), samples);
  std::vector<float> gamma(samples), lo(samples), hi(samples);
  int64_t labelled = 0;
  for (auto _ : state) {
    for (const Station& st : stations) {
      NDgamma_n(st.s.data(), st.t.data(), st.p.data(), samples, st.lon, st.lat, gamma.data(),
                lo.data(), hi.data(), -9.0f, nd.get());
      benchmark::DoNotOptimize(gamma.data());
      labelled += samples;
    }
  }
  state.SetItemsProcessed(labelled);
  state.counters["samples"] = static_cast<double>(stations.size() * samples);
  // Seconds per sample (printed with its SI prefix, "u" for microseconds).
  state.counters["time_per_sample"] = benchmark::Counter(
      static_cast<double>(labelled), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NeutralDensity)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
