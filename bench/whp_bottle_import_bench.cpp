// Importing a large WHP bottle exchange file into an empty collection: the
// time per station must not grow with the number of stations, and 10^5
// stations of 10 bottles go in within two seconds. And the
// public P16C bottle file (107 stations, 3272 rows of 46 columns, 1 MB):
// imported whole, and read and converted alone (the parse, without storing
// the stations). The imports run with the main window's events
// (WindowEventsHost).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/default_prompter.h"
#include "bench/gui_benchmark_main.h"
#include "bench/window_events_host.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/whp_readers.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch() {
  static const fs::path dir = fs::temp_directory_path() / ("qel_bench_whp_" + std::to_string(::getpid()));
  return dir;
}

std::string writeBottleFile(int stations, int bottles) {
  const fs::path path = scratch() / ("bottles_" + std::to_string(stations) + "x" + std::to_string(bottles) + ".csv");
  if (fs::exists(path)) return path.string();
  std::ofstream out(path);
  out << "BOTTLE,BENCH\n# generated\n"
         "EXPOCODE,SECT_ID,STNNBR,CASTNO,DATE,TIME,LATITUDE,LONGITUDE,DEPTH,CTDPRS,CTDTMP,SALNTY,SALNTY_FLAG_W,"
         "OXYGEN,OXYGEN_FLAG_W,SILCAT,SILCAT_FLAG_W,NITRAT,NITRAT_FLAG_W,PHSPHT,PHSPHT_FLAG_W\n"
         ",,,,,,,,METERS,DBAR,ITS-90,PSS-78,,UMOL/KG,,UMOL/KG,,UMOL/KG,,UMOL/KG,\n";
  char row[512];
  for (int s = 1; s <= stations; ++s) {
    for (int b = 0; b < bottles; ++b) {
      const double p = 5.0 + 150.0 * b;
      std::snprintf(row, sizeof row,
                    "33BENCH,P99,%d,1,20010615,1230,%.4f,%.4f,5600,%.1f,%.4f,%.4f,2,%.1f,2,%.2f,2,%.2f,2,%.2f,2\n",
                    s, -60.0 + 0.02 * s, -170.0 + 0.03 * s, p, 25.0 - 0.004 * p, 34.5 + 0.0001 * p,
                    200.0 + 0.01 * p, 0.02 * p, 0.01 * p, 0.001 * p);
      out << row;
    }
  }
  out << "END_DATA\n";
  return path.string();
}

// An empty collection of the WHP bottle variables, open for storing, made
// as the program makes one from its default list (with write access asked
// for first, as the program does); false, the benchmark skipped, when it
// could not be made.
bool makeBottleCollection(qel::RCollection& c, const std::string& base, benchmark::State& state) {
  c.paths.setBasePath(base);
  c.writable = 1;
  if (c.createCollectionFromDefaults(qel::kSourceWhpBottle) == 0 && c.openStationFiles("", 1) == 0) return true;
  state.SkipWithError("the collection could not be created");
  return false;
}

void removeCollection(qel::RCollection& c) {
  const std::string base = c.paths.basePath;
  c.close(true);
  for (const char* ext : {".var", ".hob", ".dob", ".log", ".inv", ".idv", ".cid"}) fs::remove(base + ext);
}

// Imports input into a new, empty collection per iteration.
void importInto(benchmark::State& state, const std::string& input, int expectedStations) {
  fs::create_directories(scratch() / "tmp");
  DefaultPrompter prompter;
  qel::platform::setPrompter(&prompter);
  WindowEventsHost host((scratch() / "tmp").string());
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    qel::RCollection c(host, host.currentStation());
    if (!makeBottleCollection(c, (scratch() / ("coll" + std::to_string(++run))).string(), state)) break;
    qel::CollectionImport import(c);
    qel::RStation work;
    state.ResumeTiming();
    import.importWhpBottle(input, 0, work, qel::cmd::ImportWhpBottleFile);
    state.PauseTiming();
    const int stored = c.stationCount;
    removeCollection(c);
    if (stored != expectedStations) {
      state.SkipWithError(
          ("stored " + std::to_string(stored) + " stations, not " + std::to_string(expectedStations)).c_str());
      break;
    }
    state.ResumeTiming();
  }
  qel::platform::setPrompter(nullptr);
}

void BM_ImportWhpBottle(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  const int bottles = static_cast<int>(state.range(1));
  fs::create_directories(scratch());
  importInto(state, writeBottleFile(stations, bottles), stations);
  state.SetComplexityN(stations);
  state.counters["stations/s"] = benchmark::Counter(stations, benchmark::Counter::kIsIterationInvariantRate);
}
// 36 bottles a station, as the peer generates them; and 10^5 stations of 10
// bottles (a file of about 108 MB), imported once.
BENCHMARK(BM_ImportWhpBottle)
    ->Args({1000, 36})
    ->Args({2500, 36})
    ->Args({5000, 36})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ImportWhpBottle)->Args({100000, 10})->Iterations(1)->Unit(benchmark::kMillisecond);

// The public P16C file; empty (the benchmark skips) when it is not there.
std::string p16cFile() {
  const char* overridden = std::getenv("QEL_SHARED_DATA");
  const fs::path base = overridden && *overridden ? fs::path(overridden) : fs::path(QEL_SHARED_DATA_DIR);
  const fs::path path = base / "whp-bottle" / "p16c_31WTTUNES_3_example_hy1.csv";
  return fs::exists(path) ? path.string() : std::string();
}
constexpr int kP16cStations = 107;  // 106 station numbers, one of them with two casts apart

void BM_ImportP16C(benchmark::State& state) {
  const std::string input = p16cFile();
  if (input.empty()) {
    state.SkipWithError("the P16C sample file is not there");
    return;
  }
  importInto(state, input, kP16cStations);
}
// With repetitions, the best one is reported too: the peers report their best run.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
BENCHMARK(BM_ImportP16C)->ComputeStatistics("min", fastest)->Unit(benchmark::kMillisecond);

// The P16C file imported again into a collection of 10^6 stations that
// holds it as its last 107: each station looked for among its cruise's
// (the import's existing-station check), found and replaced, then the
// inventory of all 10^6 stations made anew. The collection is made once
// (kept in $TMPDIR/qel_bench_whp_million) and copied afresh for each run,
// outside the timing.
constexpr int kMillion = 1000000;

std::string millionCollection(const std::string& input, benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "qel_bench_whp_million";
  const std::string base = (dir / "million").string();
  if (fs::exists(base + ".hob")) return base;
  fs::create_directories(dir / "tmp");
  WindowEventsHost host((dir / "tmp").string());
  qel::RCollection c(host, host.currentStation());
  if (!makeBottleCollection(c, base, state)) return {};
  qel::RStation st;
  c.beginChange();
  for (int n = 1; n <= kMillion - kP16cStations; ++n) {
    st.clear();
    st.header = qel::StationHeader{};
    const std::string cruise = "FILL" + std::to_string(n / 1000);
    qel::setHeaderText(st.header.cruise, sizeof st.header.cruise, cruise.c_str());
    qel::setHeaderText(st.header.station, sizeof st.header.station, std::to_string(n % 1000).c_str());
    qel::setHeaderText(st.header.type, sizeof st.header.type, "B");
    st.header.lon = static_cast<float>(n % 360);
    st.header.lat = static_cast<float>(n % 170) - 85.0f;
    st.header.year = 1990;
    st.header.month = 1 + n % 12;
    st.header.day = 1;
    st.count[1] = 1;
    st.start[1] = 0;
    st.values[0] = 10.0f;
    st.flags[0] = 0;
    st.header.valueCount = 1;
    c.writeStation(0, &st, 0);
  }
  c.commitChange("");
  qel::CollectionImport import(c);
  import.importWhpBottle(input, 0, st, qel::cmd::ImportWhpBottleFile);
  const int stored = c.stationCount;
  c.close(true);
  if (stored != kMillion) {
    state.SkipWithError(("the collection holds " + std::to_string(stored) + " stations").c_str());
    return {};
  }
  return base;
}

void BM_ImportIntoMillionStations(benchmark::State& state) {
  const std::string input = p16cFile();
  if (input.empty()) {
    state.SkipWithError("the P16C sample file is not there");
    return;
  }
  DefaultPrompter prompter;
  qel::platform::setPrompter(&prompter);
  const std::string kept = millionCollection(input, state);
  fs::create_directories(scratch() / "tmp");
  WindowEventsHost host((scratch() / "tmp").string());
  const std::string work = (scratch() / "million").string();
  qel::RStation station;
  for (auto _ : state) {
    if (kept.empty()) break;
    state.PauseTiming();
    for (const char* ext : {".var", ".hob", ".dob", ".inv", ".cid"})
      if (fs::exists(kept + ext)) fs::copy_file(kept + ext, work + ext, fs::copy_options::overwrite_existing);
    qel::RCollection c(host, host.currentStation());
    c.paths.setBasePath(work);
    c.writable = 1;
    if (c.openStationFiles("", 1) != 0 || c.checkInventory(0) < 1) {
      state.SkipWithError("the collection could not be opened");
      break;
    }
    qel::CollectionImport import(c);
    state.ResumeTiming();
    import.importWhpBottle(input, 0, station, qel::cmd::ImportWhpBottleFile);
    state.PauseTiming();
    const int stored = c.stationCount;
    c.close(true);
    state.ResumeTiming();
    if (stored != kMillion) {
      state.SkipWithError(("stored " + std::to_string(stored) + " stations, not " + std::to_string(kMillion)).c_str());
      break;
    }
  }
  qel::platform::setPrompter(nullptr);
}
BENCHMARK(BM_ImportIntoMillionStations)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

// The reading half of the import: header, association, then every station
// parsed, its pressures turned into depths and its values converted, and
// nothing stored.
void BM_ParseP16C(benchmark::State& state) {
  const std::string input = p16cFile();
  if (input.empty()) {
    state.SkipWithError("the P16C sample file is not there");
    return;
  }
  fs::create_directories(scratch() / "tmp");
  DefaultPrompter prompter;
  qel::platform::setPrompter(&prompter);
  WindowEventsHost host((scratch() / "tmp").string());
  qel::RCollection c(host, host.currentStation());
  if (!makeBottleCollection(c, (scratch() / "parsed").string(), state)) {
    qel::platform::setPrompter(nullptr);
    return;
  }
  qel::RStation work;
  int stations = 0;
  for (auto _ : state) {
    qel::CollectionImport import(c);
    import.beginImport(&input, &input, 0, qel::cmd::ImportWhpBottleFile);
    qel::platform::LineReader in(input);
    qel::WhpMetaColumns meta{};
    qel::readWhpBottleHeader(in, import, meta);
    import.state.mode = qel::kImportAddReplace;
    import.assocWhpVariables();
    std::string sectionId;
    stations = 0;
    while (qel::readWhpBottleStation(in, meta, -1, import, work, sectionId) > 0) ++stations;
    import.abandonImport();
  }
  if (stations != kP16cStations)
    state.SkipWithError(("read " + std::to_string(stations) + " stations, not " + std::to_string(kP16cStations)).c_str());
  removeCollection(c);
  qel::platform::setPrompter(nullptr);
}
BENCHMARK(BM_ParseP16C)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int ran = runGuiBenchmarks(argc, argv);
  std::error_code ec;
  fs::remove_all(scratch(), ec);
  return ran;
}
