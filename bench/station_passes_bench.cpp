// Commands that visit every valid station of a collection of 10^6 stations
// and read their headers: Temporal Distribution, the station list of Data
// Retrieval, picking a station by its name (found last) or nearest a pixel,
// the redundant-station check. Goal: each within 0.15 s. Their limit is
// getting the bytes of the header file (numpy.fromfile of
// $TMPDIR/qel_station_passes_bench/million.hob, peer_read_limit.py).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_collections.h"
#include "bench/bench_size.h"
#include "bench/best_of.h"
#include "bench/default_prompter.h"
#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/io/export/data_retrieval.h"
#include "qelmp/views/quality/redundancy_search.h"
#include "qelmp/views/quality/redundant_stations.h"
#include "qelmp/views/temporal/temporal_distribution.h"

namespace {

namespace fs = std::filesystem;
const int kStations = benchSize(1000000);
constexpr int kStationsPerCruise = 1000;

float lonOf(int n) { return static_cast<float>(n % 3600) * 0.1f; }
float latOf(int n) { return -80.0f + static_cast<float>(n / 3600) * 0.5f; }

// The name of the collection's cruise number n: "C1", "C2", ...
std::string cruiseName(int n) {
  std::string name(1, 'C');
  name += std::to_string(n);
  return name;
}

const std::string& collectionBase() {
  static const std::string base = benchCollection(
      "qel_station_passes_bench", "million", {{"Depth [m]", 6, 0}, {"Temperature [~$d~#C]", 7, 2}}, kStations,
      [](int n, qel::RStation& st) {
        qel::setHeaderText(st.header.cruise, sizeof st.header.cruise,
                           cruiseName(1 + (n - 1) / kStationsPerCruise).c_str());
        qel::setHeaderText(st.header.station, sizeof st.header.station,
                           std::to_string(1 + (n - 1) % kStationsPerCruise).c_str());
        qel::setHeaderText(st.header.type, sizeof st.header.type, "B");
        st.header.lon = lonOf(n);
        st.header.lat = latOf(n);
        st.header.year = static_cast<int16_t>(1950 + n % 70);
        st.header.month = static_cast<int16_t>(1 + n % 12);
        st.header.day = 14;
        st.count[1] = st.count[2] = 1;
        st.start[1] = 0;
        st.start[2] = 1;
        st.values[0] = 10.0f;
        st.values[1] = 5.0f + static_cast<float>(n % 7);
        st.flags[0] = st.flags[1] = 0;
        st.header.valueCount = 2;
      });
  return base;
}

// The collection open, every station on the valid-station list with its
// cruise table, as a full map pass leaves them.
struct Fixture {
  Fixture() : host((fs::temp_directory_path() / "qel_station_passes_bench").string() + "/") {
    qel::platform::setPrompter(&prompter);
    collection = std::make_unique<qel::RCollection>(host, host.currentStation());
    if (collection->openFile(collectionBase() + ".var") != 0) std::abort();
    qel::RCollection& c = *collection;
    std::vector<qel::StationListEntry> entries;
    entries.reserve(kStations);
    for (int n = 1; n <= c.stationCount; ++n)
      entries.push_back({n, static_cast<int16_t>(n % 1000), static_cast<int16_t>(n / 1000), lonOf(n), latOf(n)});
    c.clearValidStations();
    if (!c.appendValidStations(entries.data(), static_cast<int>(entries.size()))) std::abort();
    c.selection.validCruiseCount = c.makeCruiseTable(0);
  }
  ~Fixture() { qel::platform::setPrompter(nullptr); }
  DefaultPrompter prompter;
  qel::HeadlessCollectionHost host;
  std::unique_ptr<qel::RCollection> collection;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Each pass timed alone, as a user starts it, and reported as the best of
// its repetitions, as its limit is.
template <typename Pass>
void timePass(benchmark::State& state, Pass pass) {
  qel::RCollection& c = *fixture().collection;
  for (auto _ : state) pass(c);
  state.counters["stations/s"] =
      benchmark::Counter(static_cast<double>(c.selection.validCount), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TemporalDistribution(benchmark::State& state) {
  timePass(state, [](qel::RCollection& c) {
    const auto d = qel::collectTemporalDistribution(c);
    benchmark::DoNotOptimize(d->monthCounts[0]);
  });
}

void BM_DataRetrieval(benchmark::State& state) {
  qel::RStation station;
  timePass(state, [&](qel::RCollection& c) {
    const std::vector<qel::RetrievalStation> stations = qel::readRetrievalStations(c);
    qel::RetrievalPoint target;
    target.variable = 2;
    target.lon = 180.0f;
    target.lat = 0.0f;
    target.primary = 10.0f;
    target.halfLon = target.halfLat = 1.0f;
    target.halfPrimary = 5.0f;
    benchmark::DoNotOptimize(qel::retrievePointValue(c, station, stations, target, 2.0f, 1));
  });
}

// The station searched for by name is the last one: every header is read.
void BM_PickStationByName(benchmark::State& state) {
  timePass(state, [](qel::RCollection& c) {
    c.selectStationByName(cruiseName(kStations / kStationsPerCruise).c_str(), std::to_string(kStationsPerCruise).c_str(), "B");
    benchmark::DoNotOptimize(c.currentStation().cursor().index);
  });
}

void BM_PickNearestStation(benchmark::State& state) {
  timePass(state, [](qel::RCollection& c) {
    benchmark::DoNotOptimize(c.stationsNearest(500, 500));
  });
}

void BM_RedundantCheck(benchmark::State& state) {
  timePass(state, [](qel::RCollection& c) {
    const std::vector<qel::StationPlace> places = qel::readStationPlaces(c, [](int) { return true; });
    const std::vector<qel::RedundantGroup> groups =
        qel::findRedundantGroups(places, qel::RedundancyTolerances{}, [](int) { return true; });
    benchmark::DoNotOptimize(groups.size());
  });
}

void passes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", bestOf);
}
BENCHMARK(BM_TemporalDistribution)->Apply(passes);
BENCHMARK(BM_DataRetrieval)->Apply(passes);
BENCHMARK(BM_PickStationByName)->Apply(passes);
BENCHMARK(BM_PickNearestStation)->Apply(passes);
BENCHMARK(BM_RedundantCheck)->Apply(passes);

}  // namespace

BENCHMARK_MAIN();
