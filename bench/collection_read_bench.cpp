// Reading a large collection: the station map and the inventory read every
// station header, exports read every station. BM_OpenAndScanAllHeaders reads
// the headers as those passes do (blocks of records); its peer is reading
// the same 8.8 MB header file whole (numpy.fromfile). A header read on its
// own (BM_OpenAndReadAllHeaders) costs no more than 1.2 times a read through
// the C library's buffer (BM_BufferedReadOfHeaders).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/best_of.h"
#include "bench/bench_size.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/variable_set_writer.h"

namespace {

namespace fs = std::filesystem;
const int kStations = benchSize(100000);
constexpr int kSamples = 12;
constexpr int kVariables = 4;

struct Fixture {
  fs::path dir;
  std::unique_ptr<qel::HeadlessCollectionHost> host;

  Fixture() {
    dir = fs::temp_directory_path() / ("qel_bench_read_" + std::to_string(::getpid()));
    fs::create_directories(dir / "tmp");
    host = std::make_unique<qel::HeadlessCollectionHost>((dir / "tmp").string());
    qel::RCollection c(*host, host->currentStation());
    c.paths.setBasePath((dir / "big").string());
    c.type = "HYD";
    writableVariables(c).storedVarCount = writableVariables(c).varCount = kVariables;
    const char* labels[kVariables] = {"Depth [m]", "Temperature", "Salinity", "Oxygen"};
    for (int v = 1; v <= kVariables; ++v) qel::setVariableLabel(writableVariables(c).vars[v], labels[v - 1], 8, 2);
    c.writable = 1;
    c.writeVarFile(c.paths.basePath);
    c.openStationFiles("", 1);
    qel::RStation st;
    c.beginChange();
    for (int n = 1; n <= kStations; ++n) {
      st.clear();
      qel::setHeaderText(st.header.cruise, 21, n % 2 ? "CRUISE_A" : "CRUISE_B");
      qel::setHeaderText(st.header.station, 21, std::to_string(n).c_str());
      qel::setHeaderText(st.header.type, 2, "B");
      st.header.lon = static_cast<float>(n % 360);
      st.header.lat = static_cast<float>(n % 180) - 90.0f;
      st.header.month = static_cast<int16_t>(1 + n % 12);
      st.header.day = 1;
      st.header.year = 1990;
      st.count[1] = kSamples;
      for (int v = 1; v <= kVariables; ++v) {
        st.start[v] = (v - 1) * kSamples;
        st.count[v] = v > 1 ? kSamples : st.count[1];
        for (int i = 0; i < kSamples; ++i) st.values[st.start[v] + i] = static_cast<float>(10 * i + v);
      }
      st.header.valueCount = kVariables * kSamples;
      c.writeStation(0, &st, 0);
    }
    c.commitChange("");
    c.close(true);
    for (const char* ext : {".hob", ".dob"}) layDownAfresh(dir / (std::string("big") + ext));
  }
  // A file written record by record lies in the page cache in single pages,
  // which reads several times slower than the large runs a copied or
  // long-standing collection (and the peer's file) lies in: the bytes are
  // written again in one piece.
  static void layDownAfresh(const fs::path& file) {
    std::string bytes(fs::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    fs::remove(file);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Opens the collection and reads the headers and value counts of its first
// stations (all when 0) through a reader made for it (read(n, header, counts)).
template <typename MakeReader>
void openAndReadHeaders(benchmark::State& state, int stations, MakeReader makeReader) {
  Fixture& f = fixture();
  int64_t headers = 0;
  for (auto _ : state) {
    qel::RCollection c(*f.host, f.host->currentStation());
    c.paths.setBasePath((f.dir / "big").string());
    c.writable = 0;
    if (c.openStationFiles("", 1) != 0) state.SkipWithError("open failed");
    auto read = makeReader(c);
    qel::StationHeader h;
    int16_t counts[51];
    const int count = stations > 0 ? std::min(stations, c.stationCount) : c.stationCount;
    for (int n = 1; n <= count; ++n) {
      // The verdict is used, as every pass uses it: unused, the checks
      // behind it would be left out of the loop.
      benchmark::DoNotOptimize(read(n, h, counts));
      benchmark::DoNotOptimize(h.lon);
    }
    headers += count;
  }
  state.counters["stations/s"] = benchmark::Counter(static_cast<double>(headers), benchmark::Counter::kIsRate);
}

// One read per station. Its limit is BM_BufferedReadOfHeaders.
void BM_OpenAndReadAllHeaders(benchmark::State& state) {
  openAndReadHeaders(state, 0, [](qel::RCollection& c) {
    return [&c](int n, qel::StationHeader& h, int16_t* counts) { return c.readStationHeader(n, &h, counts); };
  });
}
BENCHMARK(BM_OpenAndReadAllHeaders)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", bestOf);

// The limit of a header read on its own, as the release before block scans
// read one: the record through the 64 KiB buffer of the C library's file,
// its header and value counts copied out and the value count checked.
void BM_BufferedReadOfHeaders(benchmark::State& state) {
  const std::string hob = (fixture().dir / "big.hob").string();
  constexpr size_t kRecord = 80 + 2 * kVariables;
  std::vector<char> buffer(size_t{1} << 16);
  int64_t headers = 0;
  for (auto _ : state) {
    std::FILE* file = std::fopen(hob.c_str(), "rb");
    if (!file) state.SkipWithError("no header file");
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    unsigned char record[kRecord];
    qel::StationHeader h;
    int16_t counts[kVariables + 1];
    int faults = 0;
    std::fseek(file, 6, SEEK_SET);
    while (std::fread(record, 1, kRecord, file) == kRecord) {
      std::memcpy(&h, record, sizeof h);
      std::memcpy(counts + 1, record + 80, 2 * kVariables);
      faults += h.valueCount < 0 || h.valueCount > qel::kStationCapacity || counts[1] < 0;
      ++headers;
    }
    benchmark::DoNotOptimize(faults);
    benchmark::DoNotOptimize(h.lon);
    std::fclose(file);
  }
  state.counters["stations/s"] = benchmark::Counter(static_cast<double>(headers), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BufferedReadOfHeaders)->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", bestOf);

// The header file read in blocks, as the passes over every header read it.
auto scanReader(qel::RCollection& c) {
  return [scan = qel::StationHeaderScan(c)](int n, qel::StationHeader& h, int16_t* counts) mutable {
    return scan.read(n, h, counts);
  };
}
void BM_OpenAndScanAllHeaders(benchmark::State& state) { openAndReadHeaders(state, 0, scanReader); }
// The peer reports the fastest of 15 reads: here the fastest of 15
// repetitions (each the mean of many passes) stands beside it, and the
// fastest of 15 single passes, the peer's own measure.
BENCHMARK(BM_OpenAndScanAllHeaders)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenAndScanAllHeaders)
    ->Name("BM_OpenAndScanAllHeadersOnce")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// Opening and closing the collection around the read of its first block:
// the part of BM_OpenAndScanAllHeaders that does not grow with the stations.
void BM_OpenAndReadFirstHeader(benchmark::State& state) {
  openAndReadHeaders(state, 1, scanReader);
}
BENCHMARK(BM_OpenAndReadFirstHeader)->Unit(benchmark::kMicrosecond);

void BM_ReadAllStations(benchmark::State& state) {
  Fixture& f = fixture();
  qel::RStation st;
  int64_t stations = 0;
  for (auto _ : state) {
    qel::RCollection c(*f.host, f.host->currentStation());
    c.paths.setBasePath((f.dir / "big").string());
    c.writable = 0;
    if (c.openStationFiles("", 1) != 0) state.SkipWithError("open failed");
    c.selection.criteria.qualityLimit = 8;
    for (int n = 1; n <= c.stationCount; ++n) {
      c.readStation(n, &st, 1);
      benchmark::DoNotOptimize(st.values[0]);
    }
    stations += c.stationCount;
  }
  state.counters["stations/s"] = benchmark::Counter(static_cast<double>(stations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadAllStations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
