// Find Redundant Stations on collections of 10^4, 10^5 and 10^6 stations at
// random places and times over the globe, one in a hundred a cast stored
// twice (a repeat of an earlier station within the default tolerances):
// the whole command as the user waits for it once the tolerances and the
// listing file are chosen (every header read, the search, the listing
// written, events let through as the main window lets them through), the
// first run in a fresh process. Reported with the memory the run adds.
// Goals: 10^6 stations within the time of scipy's cKDTree.query_pairs on
// the same positions with numpy reading the header file
// (peer_redundant_stations.py on $TMPDIR/qel_redundant_bench/million.hob),
// and 10^6 stations within 10^1.1 times 10^5.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_collections.h"
#include "bench/default_prompter.h"
#include "bench/gui_benchmark_main.h"
#include "bench/resident_memory.h"
#include "bench/window_events_host.h"
#include "platform/prompter.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/views/quality/dialogs/redundanttol.h"
#include "qelmp/views/quality/redundant_stations.h"
#include "qelmp/views/utility_services.h"
#include "tests/bromlet/draw/drawing_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every station a place of its own, drawn uniformly over the globe and
// over thirty years; one in a hundred repeats an earlier one a few
// minutes and a few thousandths of a degree away.
std::string collectionOf(int stations, const std::string& name) {
  std::mt19937 random(static_cast<unsigned>(stations));
  std::uniform_real_distribution<float> lon(0.0f, 360.0f), lat(-90.0f, 90.0f), near(-0.004f, 0.004f);
  std::uniform_int_distribution<int> year(1990, 2019), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
  std::vector<qel::StationHeader> made;
  made.reserve(static_cast<size_t>(stations));
  return benchCollection("qel_redundant_bench", name, {{"Depth [m]", 6, 0}, {"Temperature [~$d~#C]", 7, 2}},
                         stations, [&](int n, qel::RStation& st) {
                           qel::StationHeader& h = st.header;
                           if (n > 1 && random() % 100 == 0) {
                             h = made[random() % made.size()];
                             h.lon = std::clamp(h.lon + near(random), 0.0f, 359.999f);
                             h.lat = std::clamp(h.lat + near(random), -90.0f, 90.0f);
                             h.minute = static_cast<int16_t>(std::min(h.minute + 5, 59));
                           } else {
                             h.lon = lon(random);
                             h.lat = lat(random);
                             h.year = static_cast<int16_t>(year(random));
                             h.month = static_cast<int16_t>(month(random));
                             h.day = static_cast<int16_t>(day(random));
                             h.hour = static_cast<int16_t>(hour(random));
                             h.minute = static_cast<int16_t>(minute(random));
                           }
                           // Appended, not "R" + ...: GCC 12 takes that for an overlapping copy (-Wrestrict).
                           const std::string cruise = std::string("R").append(std::to_string(n / 1000));
                           qel::setHeaderText(h.cruise, sizeof h.cruise, cruise.c_str());
                           qel::setHeaderText(h.station, sizeof h.station, std::to_string(n).c_str());
                           qel::setHeaderText(h.type, sizeof h.type, "C");
                           made.push_back(h);
                           st.count[1] = st.count[2] = 1;
                           st.start[1] = 0;
                           st.start[2] = 1;
                           st.values[0] = 10.0f;
                           st.values[1] = 5.0f;
                           st.flags[0] = st.flags[1] = 0;
                           h.valueCount = 2;
                         });
}

// The tolerance dialog accepted as it opens (the defaults); every other
// question answered with its default button.
class AcceptingPrompter : public DefaultPrompter {
 public:
  int runDialog(QDialog& dialog) override {
    if (auto* tolerances = dynamic_cast<qel::redundanttolDlg*>(&dialog)) tolerances->processOK();
    return QDialog::Accepted;
  }
};

void BM_RedundantStations(benchmark::State& state) {
  const int stations = static_cast<int>(state.range(0));
  const std::string base = collectionOf(stations, stations >= 1000000 ? "million" : std::to_string(stations));
  AcceptingPrompter prompter;
  qel::platform::setPrompter(&prompter);
  WindowEventsHost host(fs::path(base).parent_path().string() + "/");
  qel::RCollection c(host, host.currentStation());
  if (c.openFile(base + ".var") != 0) {
    state.SkipWithError("the collection did not open");
    return;
  }
  const std::string listing = base + "_redundant.lst";
  qel::UtilityServices services;
  services.chooseSaveFile = [&](const std::string&, const std::string&, const std::string&) { return listing; };
  resetResidentPeak();
  const double before = residentMB("VmRSS:");
  for (auto _ : state) qel::findRedundantStations(c, host.currentStation(), host.runStatus(), services);
  state.counters["added MB"] = residentMB("VmHWM:") - before;
  state.counters["listing lines"] = [&] {
    std::ifstream in(listing);
    return static_cast<double>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
  }();
  qel::platform::setPrompter(nullptr);
}

BENCHMARK(BM_RedundantStations)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
