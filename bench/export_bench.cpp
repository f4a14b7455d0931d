// The exports read, compute and write every selected station once; their
// time must grow linearly with the number of stations (compare the
// per-station rate of 5000 and 20000 stations). They run with the main
// window's event handling (WindowEventsHost).
// BM_ExportDataBeyondOpen runs the program of the installation tree on a
// command file, as its user waits: `qelmp -x` opens the collection of 10^6
// stations (bench_collections.h), then export_data writes its spreadsheet;
// the export is timed inside that process, the main window's events
// included, and its file is kept for the peer (pandas writing the same
// table, peer_export_table.py). BM_ExportDataWithEvents and
// BM_ExportDataWithoutEvents write the same spreadsheet of the same
// collection four times in one host under a shown main window, the first
// run in a fresh process, letting events through at the window's pace and
// never: the cost of the events is the difference. Goals: with events
// within 0.8 of the peer, and within 1.1 of the export without events.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ios>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_collections.h"
#include "bench/default_prompter.h"
#include "bench/gui_benchmark_main.h"
#include "bench/program_runs.h"
#include "bench/window_events_host.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/export/dialogs/outvarseldlg.h"
#include "qelmp/io/export/exports.h"

namespace {

namespace fs = std::filesystem;
constexpr int kSamples = 24;

// Chooses every variable and answers every box with its default button.
class ChooseAllPrompter : public DefaultPrompter {
 public:
  int runDialog(QDialog& dialog) override {
    auto* choice = dynamic_cast<qel::outvarselDlg*>(&dialog);
    if (!choice) return 0;
    choice->processAll();
    choice->processOK();
    return 1;
  }
};

// A collection of n stations with depth, temperature, salinity and oxygen,
// every station selected.
void makeCollection(qel::RCollection& c, const fs::path& dir, int n) {
  c.paths.setBasePath((dir / "big").string());
  c.writable = 1;
  qel::VariableDef list[5];
  qel::setVariableLabel(list[1], "Depth [m]", 6, 0);
  qel::setVariableLabel(list[2], "Temperature", 7, 3);
  qel::setVariableLabel(list[3], "Salinity", 7, 3);
  qel::setVariableLabel(list[4], "Oxygen", 7, 1);
  c.createCollectionWithVariables(list, 4);
  c.openStationFiles("", 1);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  qel::RStation st;
  c.beginChange();
  for (int k = 1; k <= n; ++k) {
    st.clear();
    qel::setHeaderText(st.header.cruise, 21, ("CRUISE" + std::to_string(k % 30)).c_str());
    qel::setHeaderText(st.header.station, 21, std::to_string(k).c_str());
    qel::setHeaderText(st.header.type, 2, "B");
    st.header.lon = 360.0f * unit(random);
    st.header.lat = 160.0f * unit(random) - 80.0f;
    st.header.bottomDepth = 5000.0f;
    st.header.month = 3;
    st.header.day = 9;
    st.header.year = 1995;
    st.count[1] = kSamples;
    for (int v = 1; v <= 4; ++v) {
      st.start[v] = (v - 1) * kSamples;
      if (v > 1) st.count[v] = kSamples;
      for (int i = 0; i < kSamples; ++i) st.values[st.start[v] + i] = i * 200.0f / v + unit(random);
    }
    st.header.valueCount = 4 * kSamples;
    c.writeStation(0, &st, 0);
  }
  c.commitChange("");
  c.close(true);
  c.openFile((dir / "big.var").string());
  for (int k = 1; k <= n; ++k) c.appendValidStation({k, 0, 0, 0.0f, 0.0f});
}

using ExportFunction = int (*)(qel::RCollection&, const std::string&, qel::RStation*);

void BM_Export(benchmark::State& state, ExportFunction run, const char* target) {
  const int n = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_export_" + std::to_string(::getpid()));
  fs::create_directories(dir / "tmp");
  WindowEventsHost host((dir / "tmp").string());
  host.runStatus().setBatchMode(2);  // the spreadsheet asks nothing
  ChooseAllPrompter prompter;
  qel::platform::setPrompter(&prompter);
  {
    qel::RCollection c(host, host.currentStation());
    makeCollection(c, dir, n);
    qel::RStation work;
    for (auto _ : state) {
      if (run(c, (dir / target).string(), &work) != n) state.SkipWithError("export failed");
      state.PauseTiming();
      std::error_code ec;
      for (const char* ext : {".hob", ".dob", ".log"}) fs::remove(dir / (fs::path(target).stem().string() + ext), ec);
      state.ResumeTiming();
    }
    state.counters["stations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
  }
  qel::platform::setPrompter(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// The spreadsheet that export_data of `qelmp -x` writes of the collection of
// 10^6 stations, kept for the peer.
std::string millionSpreadsheet() {
  const fs::path dir = fs::temp_directory_path() / "qel_bench_export_data";
  fs::create_directories(dir);
  return (dir / "million.txt").string();
}

void BM_ExportDataBeyondOpen(benchmark::State& state) {
  const ProgramHome home("qel_bench_export_data_home", QEL_INSTALL_TREE_DIR "/");
  const std::string sheet = millionSpreadsheet();
  for (auto _ : state) {
    fs::remove(sheet);
    FedProgram program(home, "commands");
    const double open = program.run("open_collection " + millionStationCollection() + ".var");
    const double exported = program.run("export_data " + sheet);
    if (!program.started() || open < 0.0 || exported < 0.0 || !program.finish() || !fs::exists(sheet)) {
      state.SkipWithError("the program did not export the collection");
      break;
    }
    state.SetIterationTime(exported);
    state.counters["open s"] = open;
    state.counters["bytes"] = static_cast<double>(fs::file_size(sheet));
  }
}

// The exports of one run of the events pairing: some three seconds of work
// and a hundred turns or more, so that neither one turn nor a passing load
// of the machine decides a round.
constexpr int kExportsPerRun = 4;

// Where the events pairing writes: a memory file system where there is one,
// so that the export's sync waits for no disk, whose wait the whole machine
// shares and which is not what the events cost.
fs::path eventsPairingFolder() {
  std::error_code ec;
  const fs::path memory = "/dev/shm";
  const bool inMemory = fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0;
  return (inMemory ? memory : fs::temp_directory_path()) / ("qel_bench_export_events_" + std::to_string(::getpid()));
}

// Reads the files of the collection at base through once, so that each side
// of a round, the first one too, finds them in the page cache.
void readThrough(const std::string& base) {
  std::vector<char> chunk(size_t{1} << 20);
  for (const char* ext : {".var", ".hob", ".dob", ".cid", ".inv"}) {
    std::ifstream in(base + ext, std::ios::binary);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    }
  }
}

// The same export of the same collection, every station valid as after the
// program's map of it, under the main window's events at the given pace:
// kExportsPerRun times, each into a file of its own.
void exportMillionStations(benchmark::State& state, std::chrono::milliseconds eventsEvery) {
  const fs::path dir = eventsPairingFolder();
  fs::create_directories(dir / "tmp");
  {
    WindowEventsHost host((dir / "tmp").string());
    host.runStatus().setBatchMode(2);
    host.eventsEvery = eventsEvery;
    qel::RCollection c(host, host.currentStation());
    readThrough(millionStationCollection());
    if (c.openFile(millionStationCollection() + ".var") != 0) state.SkipWithError("the collection did not open");
    std::vector<qel::StationListEntry> all(static_cast<size_t>(c.stationCount));
    for (int k = 1; k <= c.stationCount; ++k) all[static_cast<size_t>(k) - 1] = {k, 0, 0, 0.0f, 0.0f};
    c.clearValidStations();
    c.appendValidStations(all.data(), c.stationCount);
    qel::RStation station;
    // The window shown and painted, as the user sees it before a command.
    host.processPendingEvents();
    host.inTurns = {};
    int turns = 0;
    host.onEvents = [&](int) { ++turns; };
    for (auto _ : state)
      for (int k = 1; k <= kExportsPerRun; ++k)
        if (qel::exportSpreadsheet(c, (dir / ("million" + std::to_string(k) + ".txt")).string(), &station) !=
            c.stationCount)
          state.SkipWithError("export failed");
    state.counters["turns"] = turns;
    state.counters["in turns ms"] = 1000.0 * std::chrono::duration<double>(host.inTurns).count();
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

// Events let through at the window's pace against never: a pace no export
// reaches. The same host, window and work otherwise, so that the difference
// is what the events cost.
void BM_ExportDataWithEvents(benchmark::State& state) { exportMillionStations(state, qel::kWindowEventInterval); }
void BM_ExportDataWithoutEvents(benchmark::State& state) { exportMillionStations(state, std::chrono::hours(24)); }

BENCHMARK(BM_ExportDataBeyondOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDataWithEvents)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDataWithoutEvents)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, spreadsheet, qel::exportSpreadsheet, "out.txt")
    ->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Export, q4x, qel::exportQ4xListing, "out.q4x")
    ->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Export, q3x, qel::exportQ3xListing, "out.q3x")
    ->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Export, collection, qel::exportToCollection, "copy.var")
    ->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
