// Sorting and condensing rewrites every station of a collection; a large
// collection must take seconds, not minutes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"

namespace {

namespace fs = std::filesystem;
constexpr int kStations = 50000;
constexpr int kCruises = 40;

void BM_SortAndCondense(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_sort_" + std::to_string(::getpid()));
  fs::create_directories(dir / "tmp");
  qel::HeadlessCollectionHost host((dir / "tmp").string());
  {
    qel::RCollection c(host);
    c.setBasePath((dir / "big").string());
    c.writable = 1;
    qel::VariableDef list[4];
    qel::setVariableLabel(list[1], "Depth [m]", 6, 0);
    qel::setVariableLabel(list[2], "Temperature", 7, 2);
    qel::setVariableLabel(list[3], "Salinity", 7, 3);
    c.createCollectionWithVariables(list, 3);
    c.openStationFiles("", 1);
    std::mt19937 random(11);
    qel::RStation st;
    c.beginChange();
    for (int n = 1; n <= kStations; ++n) {
      st.clear();
      const std::string cruise = "CRUISE" + std::to_string(random() % kCruises);
      qel::setHeaderText(st.header.cruise, 21, cruise.c_str());
      qel::setHeaderText(st.header.station, 21, std::to_string(random() % 5000).c_str());
      qel::setHeaderText(st.header.type, 2, "B");
      st.header.month = 6;
      st.header.day = 1;
      st.count[1] = 16;
      for (int v = 1; v <= 3; ++v) {
        st.start[v] = (v - 1) * 16;
        if (v > 1) st.count[v] = 16;
        for (int i = 0; i < 16; ++i) st.values[st.start[v] + i] = static_cast<float>(i * 10 + v);
      }
      st.header.valueCount = 48;
      c.writeStation(0, &st, 0);
    }
    c.commitChange("");
  }
  qel::RCollection c(host);
  c.openFile((dir / "big.var").string());
  qel::RStation work;
  int64_t stations = 0;
  for (auto _ : state) {
    if (c.sortAndCondense(&work) != 1) state.SkipWithError("sort and condense failed");
    c.checkInventory(1);
    stations += c.stationCount;
  }
  state.counters["stations/s"] = benchmark::Counter(static_cast<double>(stations), benchmark::Counter::kIsRate);
  c.close(true);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SortAndCondense)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
