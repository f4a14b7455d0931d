// The exports read, compute and write every selected station once; their
// time must grow linearly with the number of stations (compare the
// per-station rate of 5000 and 20000 stations). They run with the main
// window's event handling (WindowEventsHost).
// BM_ExportDataBeyondOpen runs the program of the installation tree on a
// command file, as its user waits: `qelmp -x` opens the collection of 10^6
// stations (bench_collections.h), then export_data writes its spreadsheet;
// the export is timed inside that process, the main window's events
// included, and its file is kept for the peer (pandas writing the same
// table, peer_export_table.py). BM_ExportDataWithAndWithoutEvents writes
// the same spreadsheet of a tenth of that collection over and over in one
// host under a shown main window, in a fresh process, alternately letting
// events through at the window's pace and never, each export timed on its
// own: the cost of the events is the ratio of the two sides' sums. Goals:
// with events within 0.8 of the peer, and within 1.1 of the export without
// events.
#include <benchmark/benchmark.h>
#include <time.h>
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

// The events pairing's exports of each side, after one warm-up export, each
// of a tenth of the collection: some tenths of a second apiece, so that the
// two sides alternate faster than the pace of a shared machine wanders
// (phases of a second or more, a quarter slower or faster), and some seconds
// and hundreds of turns a side, so that neither one turn nor one slow export
// decides a round, the whole program's run within about a minute.
constexpr int kExportsPerSide = 64;

// Where the events pairing writes: a memory file system where there is one,
// so that the export's sync waits for no disk, whose wait the whole machine
// shares and which is not what the events cost.
fs::path eventsPairingFolder() {
  std::error_code ec;
  const fs::path memory = "/dev/shm";
  const bool inMemory = fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0;
  return (inMemory ? memory : fs::temp_directory_path()) / ("qel_bench_export_events_" + std::to_string(::getpid()));
}

// Reads the files of the collection at base through once, so that the
// first export finds them in the page cache too.
void readThrough(const std::string& base) {
  std::vector<char> chunk(size_t{1} << 20);
  for (const char* ext : {".var", ".hob", ".dob", ".cid", ".inv"}) {
    std::ifstream in(base + ext, std::ios::binary);
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    }
  }
}

double milliseconds(WindowEventsHost::Clock::duration d) { return 1e3 * std::chrono::duration<double>(d).count(); }

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

// What one side of the events pairing took, summed over its exports.
struct SideTimes {
  double elapsedMs = 0.0;
  double cpuMs = 0.0;
  double inTurnsMs = 0.0;  // inside the bar's moves and the event loop
  int turns = 0;
};

// The events pairing's collection opened on host, its first tenth of
// stations valid as after a selection on the program's map, and the window
// shown and painted, as the user sees it before a command.
bool openEventsPairingCollection(WindowEventsHost& host, qel::RCollection& c) {
  readThrough(millionStationCollection());
  if (c.openFile(millionStationCollection() + ".var") != 0) return false;
  const int count = c.stationCount / 10;
  std::vector<qel::StationListEntry> part(static_cast<size_t>(count));
  for (int k = 1; k <= count; ++k) part[static_cast<size_t>(k) - 1] = {k, 0, 0, 0.0f, 0.0f};
  c.clearValidStations();
  c.appendValidStations(part.data(), count);
  host.processPendingEvents();
  return true;
}

// One spreadsheet export of the valid stations into a new file, events let
// through at the window's pace or never (a pace no export reaches), added to
// side. The events the window has left when it ends are handled outside its
// time, as the main loop handles them once a command returns, so that no
// export pays for the one before. False when it did not export them all.
bool exportTimed(WindowEventsHost& host, qel::RCollection& c, const fs::path& file, bool withEvents,
                 SideTimes& side) {
  host.eventsEvery = withEvents ? qel::kWindowEventInterval : std::chrono::hours(24);
  qel::RStation station;
  const WindowEventsHost::Clock::duration inTurnsBefore = host.inTurns;
  const double cpuBefore = threadCpuMs();
  const WindowEventsHost::Clock::time_point start = WindowEventsHost::Clock::now();
  const bool exported = qel::exportSpreadsheet(c, file.string(), &station) == c.selection.validCount;
  side.elapsedMs += milliseconds(WindowEventsHost::Clock::now() - start);
  side.cpuMs += threadCpuMs() - cpuBefore;
  side.inTurnsMs += milliseconds(host.inTurns - inTurnsBefore);
  side.turns += host.eventCalls;
  host.processPendingEvents();
  std::error_code ec;
  fs::remove(file, ec);
  return exported;
}

// The same export of the same collection in one host under a shown main
// window, with events at the window's pace and without, in one process, so
// that both sides meet the same placement of its memory, the same caches
// and the same state of the machine, which differ between processes by
// far more than the events cost. The exports alternate in blocks of with,
// without, without, with, so that a drift of the machine's pace within a
// block falls on both sides alike. The first export of the process pays
// for the first touch of its heap and code and the window's first paint of
// the bar: it runs before them, untimed, with events, so that it warms what
// both sides run.
void BM_ExportDataWithAndWithoutEvents(benchmark::State& state) {
  const fs::path dir = eventsPairingFolder();
  fs::create_directories(dir / "tmp");
  {
    WindowEventsHost host((dir / "tmp").string());
    host.runStatus().setBatchMode(2);
    qel::RCollection c(host, host.currentStation());
    if (!openEventsPairingCollection(host, c)) state.SkipWithError("the collection did not open");
    const fs::path sheet = dir / "part.txt";
    SideTimes with, without, warmUp;
    for (auto _ : state) {
      bool exported = exportTimed(host, c, sheet, true, warmUp);
      for (int k = 0; k < 2 * kExportsPerSide; ++k) {
        const bool withEvents = k % 4 == 0 || k % 4 == 3;
        exported = exportTimed(host, c, sheet, withEvents, withEvents ? with : without) && exported;
      }
      if (!exported) state.SkipWithError("export failed");
    }
    state.counters["with events ms"] = with.elapsedMs;
    state.counters["without events ms"] = without.elapsedMs;
    state.counters["with events CPU ms"] = with.cpuMs;
    state.counters["without events CPU ms"] = without.cpuMs;
    state.counters["with / without"] = with.elapsedMs / without.elapsedMs;
    state.counters["with / without CPU"] = with.cpuMs / without.cpuMs;
    state.counters["in turns ms"] = with.inTurnsMs;
    state.counters["turns"] = with.turns;
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

BENCHMARK(BM_ExportDataBeyondOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDataWithAndWithoutEvents)->Unit(benchmark::kMillisecond)->Iterations(1);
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
