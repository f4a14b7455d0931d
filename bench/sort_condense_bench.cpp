// Sorting and condensing rewrites every station of a collection; a large
// collection must take seconds, not minutes. A user sorts a collection
// once, in a program that has not sorted before: the figure is the first
// run in a fresh process (more repetitions, --benchmark_repetitions, show
// the runs after it). Every run sorts the collection as it was imported
// (stations in random order, 16 MB), opened as a user opens it: a copy of
// it laid down and opened before each run, outside the timing. Its peer is
// a plain copy of the same two station files with a sync of each (the
// files of $TMPDIR/qel_bench_sort/shuffled).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/bench_collections.h"
#include "platform/heap_policy.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"

namespace {

namespace fs = std::filesystem;
constexpr int kStations = 50000;
constexpr int kCruises = 40;
constexpr int kSamples = 16;

std::string shuffledCollection() {
  std::mt19937 random(11);
  return benchCollection("qel_bench_sort", "shuffled", {{"Depth [m]", 6, 0}, {"Temperature", 7, 2}, {"Salinity", 7, 3}},
                         kStations, [&](int, qel::RStation& st) {
                           const std::string cruise = "CRUISE" + std::to_string(random() % kCruises);
                           qel::setHeaderText(st.header.cruise, 21, cruise.c_str());
                           qel::setHeaderText(st.header.station, 21, std::to_string(random() % 5000).c_str());
                           qel::setHeaderText(st.header.type, 2, "B");
                           st.header.month = 6;
                           st.header.day = 1;
                           st.count[1] = kSamples;
                           for (int v = 1; v <= 3; ++v) {
                             st.start[v] = (v - 1) * kSamples;
                             if (v > 1) st.count[v] = kSamples;
                             for (int i = 0; i < kSamples; ++i)
                               st.values[st.start[v] + i] = static_cast<float>(i * 10 + v);
                           }
                           st.header.valueCount = 3 * kSamples;
                         });
}

void BM_SortAndCondense(benchmark::State& state) {
  // The program's heap, as its start sets it.
  qel::platform::keepFreedBlocksInHeap();
  const std::string shuffled = shuffledCollection();
  const fs::path dir = fs::temp_directory_path() / ("qel_bench_sort_" + std::to_string(::getpid()));
  fs::create_directories(dir / "tmp");
  qel::HeadlessCollectionHost host((dir / "tmp").string());
  const std::string work = (dir / fs::path(shuffled).filename()).string();
  qel::RStation station;
  int64_t stations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // On the disk, as a collection is before the user sorts it.
    for (const char* ext : {".var", ".hob", ".dob"}) {
      fs::copy_file(shuffled + ext, work + ext, fs::copy_options::overwrite_existing);
      const int fd = ::open((work + ext).c_str(), O_RDONLY);
      ::fsync(fd);
      ::close(fd);
    }
    qel::RCollection c(host);
    c.openFile(work + ".var");
    state.ResumeTiming();
    if (c.sortAndCondense(&station) != 1) state.SkipWithError("sort and condense failed");
    stations += c.stationCount;
    state.PauseTiming();
    c.close(true);
    state.ResumeTiming();
  }
  state.counters["stations/s"] = benchmark::Counter(static_cast<double>(stations), benchmark::Counter::kIsRate);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SortAndCondense)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
