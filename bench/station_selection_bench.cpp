// The station selection test runs for every station of a collection each
// time the station map is drawn; it must stay well under 100 ns a station.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_size.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_selector.h"

namespace {

const int kStations = benchSize(1000000);

// The header and the per-variable sample counts that the selector tests. counts is indexed by
// variable number and starts at zero, so slots that the generator leaves unset stay 0.
struct Station {
  qel::StationHeader header;
  int16_t counts[51] = {};
};

// Built on the first call and then shared by the three benchmarks. The fixed seed gives every run
// the same stations, so timings compare like with like.
const std::vector<Station>& stations() {
  static const std::vector<Station> all = [] {
    std::vector<Station> v(kStations);
    std::mt19937 random(7);
    const char* cruises[] = {"06MT18_1", "AB12", "A/B9", "316N145_5", "33RR20070204"};
    for (int n = 0; n < kStations; ++n) {
      Station& s = v[n];
      qel::setHeaderText(s.header.cruise, 21, cruises[random() % 5]);
      qel::setHeaderText(s.header.station, 21, std::to_string(random() % 300).c_str());
      qel::setHeaderText(s.header.type, 2, random() % 2 ? "B" : "C");
      // Hundredths of a degree: a draw of 30000 gives longitude 300.0, and the range is 0 to
      // 359.99. Latitude runs from -90 to 89.99 in the same way.
      s.header.lon = static_cast<float>(random() % 36000) / 100.0f;
      s.header.lat = static_cast<float>(random() % 18000) / 100.0f - 90.0f;
      s.header.bottomDepth = static_cast<float>(random() % 6000);
      s.header.deepestDepth = s.header.bottomDepth * 0.9f;
      s.header.day = static_cast<int16_t>(1 + random() % 28);
      s.header.month = static_cast<int16_t>(1 + random() % 12);
      s.header.year = static_cast<int16_t>(1950 + random() % 60);
      s.counts[1] = 24;
      // Each count is 0 to 24, so a given variable is empty in about one station of 25.
      for (int k = 2; k <= 8; ++k) s.counts[k] = static_cast<int16_t>(random() % 25);
    }
    return v;
  }();
  return all;
}

qel::SelectionCriteria criteria(bool numericLabels, const char* cruise) {
  qel::SelectionCriteria c;
  qel::setDefaultCriteria(c, 8, -80.0f, 40.0f, -70.0f, 70.0f);
  std::strcpy(c.cruise, cruise);
  if (numericLabels) std::strcpy(c.labelTo, "250");
  // Generated years run from 1950 to 2009, so about a sixth lie below this minimum and none above
  // the maximum.
  c.yearMin = 1960;
  c.yearMax = 2010;
  c.requiredVars[0] = 2;
  c.requiredVars[1] = 5;
  c.requiredCount = 2;
  // Must follow the labelTo assignment above, since it works on the criteria as filled so far.
  qel::parseStationLabelRange(c);
  return c;
}

// The stations and the selector are made before the timed loop, so only the matches calls are
// measured.
void run(benchmark::State& state, const qel::SelectionCriteria& c, int checkCruise) {
  const auto& all = stations();
  qel::SelectionPolygon polygon;
  qel::StationSelector selector(c, polygon);
  int64_t passed = 0;
  for (auto _ : state) {
    // Station numbers start at 1, vector indices at 0.
    for (int n = 0; n < kStations; ++n) passed += selector.matches(n + 1, all[n].header, all[n].counts, checkCruise);
  }
  // Keeps the sum in use, so the loop cannot be optimized away.
  benchmark::DoNotOptimize(passed);
  // Seconds per station, shown with an SI prefix ("11n" = 11 ns).
  state.counters["time/station"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStations,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MapSelectionTextLabels(benchmark::State& state) { run(state, criteria(false, "*"), 0); }
void BM_MapSelectionNumericLabels(benchmark::State& state) { run(state, criteria(true, "*"), 0); }
// Read as a shell wildcard, the pattern fits 06MT18_1 and 316N145_5, but not AB12, A/B9 or
// 33RR20070204.
void BM_ImportSelectionCruisePattern(benchmark::State& state) { run(state, criteria(true, "[0-9]*_?"), 1); }

BENCHMARK(BM_MapSelectionTextLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSelectionNumericLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportSelectionCruisePattern)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
