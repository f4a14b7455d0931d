// Derived variables of a whole collection: every station drawn or exported
// runs the derived-variable engine. 10^4 stations of 100 samples each get
// potential temperature, potential density, neutral density and the
// buoyancy frequency; the profiles follow the neutral-density reference
// casts so that labelling takes its usual paths. Reports stations per second,
// with neutral density (second argument 1) and without it (0), so that the
// share of the library's labelling shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_size.h"
#include "bromlet/constants.h"
#include "bromlet/neutral_density.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/variable_set_writer.h"

namespace {

using namespace qel;

constexpr int kSamples = 100;

struct Profile {
  float lon = 0, lat = 0;
  std::vector<float> z, t, s;
};

// Samples denser near the surface, down to 95 percent of a reference cast's
// deepest level, with temperature and salinity interpolated in the cast.
std::vector<Profile> makeProfiles(const bromlet::NeutralDensityTables& nd, int count) {
  std::vector<int> casts;
  for (int c = 0; c < bromlet::kNdCastCount; ++c) {
    const float lat = nd.latGrid[c / bromlet::kNdLonCount];
    if (nd.levelCount[c] >= 20 && lat > -76 && lat < 60) casts.push_back(c);
  }
  std::vector<Profile> profiles(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int c = casts[(static_cast<size_t>(i) * 104729u) % casts.size()];
    const int levels = nd.levelCount[c];
    const float* s = nd.casts.get() + static_cast<size_t>(c) * bromlet::kNdCastFloats;
    const float* t = s + bromlet::kNdLevelCount;
    const float* p = nd.pressureGrid;
    Profile& pr = profiles[static_cast<size_t>(i)];
    pr.lon = nd.lonGrid[c % bromlet::kNdLonCount] + 1.5f;
    pr.lat = nd.latGrid[c / bromlet::kNdLonCount] + 1.5f;
    const float bottom = 0.95f * p[levels - 1];
    for (int k = 0; k < kSamples; ++k) {
      const float depth = bottom * (k * k) / float((kSamples - 1) * (kSamples - 1));
      const int j = std::clamp(static_cast<int>(std::upper_bound(p, p + levels, depth) - p) - 1, 0, levels - 2);
      const float w = (depth - p[j]) / (p[j + 1] - p[j]);
      pr.z.push_back(depth);
      pr.t.push_back(t[j] + w * (t[j + 1] - t[j]));
      pr.s.push_back(s[j] + w * (s[j + 1] - s[j]));
    }
  }
  return profiles;
}

// The station as reading it from the station files leaves it.
void load(RStation& st, const Profile& pr) {
  st.clear();
  st.header.lon = pr.lon;
  st.header.lat = pr.lat;
  st.header.type[0] = 'C';
  st.header.bottomDepth = pr.z.back();
  st.count[1] = st.count[2] = st.count[3] = kSamples;
  const std::vector<float>* columns[] = {&pr.z, &pr.t, &pr.s};
  for (int v = 1; v <= 3; ++v) {
    st.start[v] = (v - 1) * kSamples;
    std::copy(columns[v - 1]->begin(), columns[v - 1]->end(), st.values.begin() + st.start[v]);
  }
  std::fill(st.flags.begin(), st.flags.begin() + 3 * kSamples, uint8_t{0});
  st.header.valueCount = 3 * kSamples;
}

void BM_DerivedVariables(benchmark::State& state) {
  const std::filesystem::path dir = QEL_GAMMA_N_DIR;
  auto nd = std::make_unique<bromlet::NeutralDensityTables>();
  if (bromlet::NDopen(nd.get(), dir.string().c_str()) != 0) {
    state.SkipWithError(("neutral-density tables not found in " + dir.string()).c_str());
    return;
  }
  HeadlessCollectionHost host(std::filesystem::temp_directory_path().string());
  RCollection c(host, host.currentStation());
  writableVariables(c).storedVarCount = 3;
  writableVariables(c).varCount = 3;
  const struct {
    DerivedKind kind;
    float reference;
  } derived[] = {{DerivedKind::PotentialTemperature, 0.0f},
                 {DerivedKind::PotentialDensity, 0.0f},
                 {DerivedKind::NeutralDensity, 0.0f},
                 {DerivedKind::BuoyancyFrequency, 0.0f}};
  for (const auto& d : derived) {
    VariableDef& def = writableVariables(c).vars[++writableVariables(c).varCount];
    def.kind = static_cast<int32_t>(d.kind);
    def.refValue = d.reference;
    def.depCount = 3;
    def.deps[0] = 1, def.deps[1] = 2, def.deps[2] = 3;
  }
  writableVariables(c).loadFlags.fill(1);
  const bool withNeutralDensity = state.range(1) != 0;
  writableVariables(c).loadFlags[6] = withNeutralDensity ? 1 : 0;
  writableVariables(c).derived.neutralDensity = nd.get();

  const std::vector<Profile> profiles = makeProfiles(*nd, benchSize(static_cast<int>(state.range(0))));
  RStation st;
  st.collection = &c;
  int64_t stations = 0, present = 0;
  for (auto _ : state) {
    for (const Profile& pr : profiles) {
      load(st, pr);
      st.computeDerivedVariables(bromlet::xmiss);
      for (int v = 4; v <= 7; ++v) present += st.start[v] >= 0 ? 1 : 0;
      benchmark::DoNotOptimize(st.values.data());
      ++stations;
    }
  }
  state.counters["stations_per_s"] = benchmark::Counter(static_cast<double>(stations), benchmark::Counter::kIsRate);
  state.counters["variables_present"] = static_cast<double>(present) / static_cast<double>(stations);
}
BENCHMARK(BM_DerivedVariables)
    ->ArgNames({"stations", "gamma_n"})
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
