// The quality scans over a large collection: the outlier scan reads every
// selected station; the redundant-station search reads every header and
// bins the stations by position and time, so that both grow linearly with
// the number of stations. Reported as stations per second; the scans run
// with the main window's events (WindowEventsHost).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_collections.h"
#include "bench/bench_size.h"
#include "bench/gui_benchmark_main.h"
#include "bench/window_events_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/views/quality/outlier_list.h"
#include "qelmp/views/quality/outlier_search.h"
#include "qelmp/views/quality/redundancy_search.h"
#include "qelmp/views/quality/redundant_stations.h"

namespace {

namespace fs = std::filesystem;
const int kStations = benchSize(100000);
constexpr int kSamples = 16;
constexpr int kVariables = 3;

// 10^5 stations of a few cruises along tracks over ten years; every
// twentieth repeats the station before it (a cast stored twice); one value
// in a hundred lies outside the accepted temperature range.
const std::string& collectionBase() {
  static const std::string base = [] {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> step(0.0f, 0.2f);
    float lon = 300.0f, lat = -60.0f;
    return benchCollection(
        "qel_quality_scan_bench", "big", {{"Depth [m]", 8, 2}, {"Temperature", 8, 2}, {"Salinity", 8, 2}}, kStations,
        [&](int n, qel::RStation& st) {
          const bool repeat = n % 20 == 0;
          if (!repeat) {
            lon = std::fmod(lon + step(random), 360.0f);
            lat = lat > 60.0f ? -60.0f : lat + step(random);
          }
          qel::setHeaderText(st.header.cruise, sizeof st.header.cruise, std::to_string(n / 5000).c_str());
          qel::setHeaderText(st.header.station, sizeof st.header.station, std::to_string(n).c_str());
          qel::setHeaderText(st.header.type, sizeof st.header.type, "C");
          st.header.lon = lon;
          st.header.lat = lat;
          const int day = repeat ? n - 1 : n;
          st.header.year = static_cast<int16_t>(1990 + day / 10000);
          st.header.month = static_cast<int16_t>(1 + (day / 800) % 12);
          st.header.day = static_cast<int16_t>(1 + (day / 25) % 28);
          st.header.hour = static_cast<int16_t>(day % 24);
          for (int v = 1; v <= kVariables; ++v) {
            st.start[v] = (v - 1) * kSamples;
            st.count[v] = kSamples;
            for (int i = 0; i < kSamples; ++i)
              st.values[st.start[v] + i] = static_cast<float>(v == 1 ? 10 * i : 5 + i % 4);
          }
          if (random() % 100 < 16) st.values[kSamples + random() % kSamples] = 45.0f;
          st.header.valueCount = kVariables * kSamples;
        });
  }();
  return base;
}

// The collection open with every station selected.
struct QualityFixture {
  std::unique_ptr<WindowEventsHost> host;
  std::unique_ptr<qel::RCollection> collection;

  QualityFixture() {
    // The outlier list goes beside the collection.
    host = std::make_unique<WindowEventsHost>(fs::path(collectionBase()).parent_path().string() + "/");
    collection = std::make_unique<qel::RCollection>(*host, host->currentStation());
    qel::RCollection& c = *collection;
    c.openFile(collectionBase() + ".var");
    for (int n = 1; n <= kStations; ++n) {
      qel::StationListEntry e;
      e.station = n;
      c.appendValidStation(e);
    }
    c.resetSelectionCriteria(c.selection.criteria);
    c.selection.criteria.qualityLimit = 8;
  }
};

QualityFixture& fixture() {
  return keptWhileApplicationRuns<QualityFixture>();
}

void stationsPerSecond(benchmark::State& state) {
  state.counters["stations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStations, benchmark::Counter::kIsRate);
}

void BM_OutlierScan(benchmark::State& state) {
  qel::RCollection& c = *fixture().collection;
  qel::RStation work;
  const std::string list = qel::outlierListPath(fixture().host->temporaryDirectory(), c.paths.name);
  int found = 0;
  for (auto _ : state) found = qel::writeOutlierList(c, fixture().host->runStatus(), work, 2, -2.0f, 30.0f, list).count;
  state.counters["outliers"] = found;
  stationsPerSecond(state);
}

void BM_RedundantStations(benchmark::State& state) {
  qel::RCollection& c = *fixture().collection;
  size_t groups = 0;
  for (auto _ : state) {
    const auto places = qel::readStationPlaces(c, [](int) { return true; });
    groups = qel::findRedundantGroups(places, qel::RedundancyTolerances{}, [](int) { return true; }).size();
  }
  state.counters["groups"] = static_cast<double>(groups);
  stationsPerSecond(state);
}

// The search alone, without reading the headers.
void BM_RedundancySearchInMemory(benchmark::State& state) {
  const auto places = qel::readStationPlaces(*fixture().collection, [](int) { return true; });
  for (auto _ : state)
    benchmark::DoNotOptimize(
        qel::findRedundantGroups(places, qel::RedundancyTolerances{1, 0.05f, 0.05f}, [](int) { return true; }));
  stationsPerSecond(state);
}

BENCHMARK(BM_OutlierScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedundantStations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedundancySearchInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
