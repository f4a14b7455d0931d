// An emulated netCDF file of 10^5 stations: the station map reads every
// header (position and date come from netCDF variables), a plot reads whole
// stations. Reported as headers (stations) per second. The header reads
// are timed on an open collection (a redrawn map) and, in the ...AfterOpen
// ones, from the opening of the file on (the first map of a session); the
// whole stations from the opening on, as their python peer reads them.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <netcdf.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/default_prompter.h"
#include "platform/heap_policy.h"
#include "platform/prompter.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/netcdf_collection.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"

namespace {

namespace fs = std::filesystem;

// The python peers report the best of their runs; on a shared machine the
// best is also the figure least disturbed by other work.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// time x lat x lon = 10 x 100 x 100 stations of 20 depths.
constexpr int kTimes = 10, kLats = 100, kLons = 100, kDepths = 20;
constexpr int kStations = kTimes * kLats * kLons;

// The grid temp(time, depth, lat, lon) with coordinates; curvilinear: the
// positions as lon(lat, lon) and lat(lat, lon), read from the file per station.
void writeGrid(const std::string& path, bool curvilinear) {
  int ncid = -1, dims[4], var = -1;
  nc_create(path.c_str(), NC_CLOBBER | NC_64BIT_OFFSET, &ncid);
  const char* names[4] = {"time", "depth", "y", "x"};
  const int lengths[4] = {kTimes, kDepths, kLats, kLons};
  for (int i = 0; i < 4; ++i) nc_def_dim(ncid, names[i], static_cast<size_t>(lengths[i]), &dims[i]);
  int time = -1, depth = -1, lon = -1, lat = -1;
  nc_def_var(ncid, "time", NC_DOUBLE, 1, &dims[0], &time);
  nc_put_att_text(ncid, time, "units", 30, "days since 2000-01-01 00:00:00");
  nc_def_var(ncid, "depth", NC_FLOAT, 1, &dims[1], &depth);
  nc_def_var(ncid, "lon", NC_FLOAT, curvilinear ? 2 : 1, curvilinear ? &dims[2] : &dims[3], &lon);
  nc_def_var(ncid, "lat", NC_FLOAT, curvilinear ? 2 : 1, &dims[2], &lat);
  nc_def_var(ncid, "temp", NC_FLOAT, 4, dims, &var);
  nc_enddef(ncid);
  std::vector<double> values(static_cast<size_t>(kLats) * kLons);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 360);
  nc_put_var_double(ncid, lon, values.data());
  nc_put_var_double(ncid, lat, values.data());
  nc_put_var_double(ncid, time, values.data());
  nc_put_var_double(ncid, depth, values.data());
  std::vector<float> temp(static_cast<size_t>(kDepths) * kLats * kLons, 4.0f);
  for (int t = 0; t < kTimes; ++t) {
    const size_t start[4] = {static_cast<size_t>(t), 0, 0, 0};
    const size_t count[4] = {1, kDepths, kLats, kLons};
    nc_put_vara_float(ncid, var, start, count, temp.data());
  }
  nc_close(ncid);
}

// The choices a user makes in the wizard for a grid: its depths (the
// dimension profileDim, samples of them) run along each station, the
// positions (and with dated, the times) fill the headers.
class GridDialogs : public qel::NetCdfEmulationDialogs {
 public:
  GridDialogs(int profileDim, int samples, bool dated) : profileDim_(profileDim), samples_(samples), dated_(dated) {}
  int chooseEmulationSource(qel::RCollection&, const std::vector<std::string>&, std::string& chosen) override {
    chosen.clear();
    return 1;
  }
  bool defineEmulation(qel::RCollection&, qel::NetCdfCollection& source) override {
    qel::NetCdfEmulation& e = source.emulation();
    auto index = [&](const char* name) {
      for (int v = 0; v < e.nvars(); ++v)
        if (e.variables[v].name == name) return v;
      return -1;
    };
    for (qel::EmulatedDimension& d : e.dimensions) d.selected = 1;
    for (qel::EmulatedVariable& v : e.variables) v.used = 1;
    e.primaryCoordinate = index("depth");
    e.dimensions[profileDim_].isProfileDim = 1;
    e.samplesPerStation = samples_;
    e.metaAssociations[qel::kMetaLon] = index("lon");
    e.metaAssociations[qel::kMetaLat] = index("lat");
    if (dated_) {
      e.metaAssociations[qel::kMetaDate] = index("time");
      e.variables[index("time")].conversionCode = 31;
    }
    return true;
  }

 private:
  int profileDim_, samples_;
  bool dated_;
};

struct Fixture {
  fs::path dir;
  std::string file;
  std::unique_ptr<qel::HeadlessCollectionHost> host;
  GridDialogs dialogs{1, kDepths, true};
  std::unique_ptr<qel::RCollection> collection;

  explicit Fixture(bool curvilinear) {
    // The program's heap, as its start sets it.
    qel::platform::keepFreedBlocksInHeap();
    dir = fs::temp_directory_path() / ("qel_bench_netcdf_" + std::to_string(::getpid()));
    fs::create_directories(dir / "tmp");
    file = (dir / (curvilinear ? "curvilinear.nc" : "grid.nc")).string();
    writeGrid(file, curvilinear);
    host = std::make_unique<qel::HeadlessCollectionHost>((dir / "tmp").string());
    open();
  }
  void open() {
    collection.reset();
    collection = std::make_unique<qel::RCollection>(*host, host->currentStation());
    collection->setNetCdfOpener(qel::netCdfOpener(&dialogs));
    if (collection->openFile(file) != 0 || collection->stationCount != kStations) std::abort();
  }
  ~Fixture() {
    collection.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

float readHeaders(qel::RCollection& c) {
  qel::StationHeader h;
  int16_t counts[qel::kStationVarSlots] = {};
  float lonSum = 0.0f;
  for (int n = 1; n <= kStations; ++n) {
    c.readStationHeader(n, &h, counts);
    lonSum += h.lon;
  }
  return lonSum;
}

void readAllHeaders(benchmark::State& state, bool curvilinear) {
  Fixture f(curvilinear);
  for (auto _ : state) benchmark::DoNotOptimize(readHeaders(*f.collection));
  state.SetItemsProcessed(state.iterations() * kStations);
}

void readAllHeadersAfterOpen(benchmark::State& state, bool curvilinear) {
  Fixture f(curvilinear);
  for (auto _ : state) {
    f.open();
    benchmark::DoNotOptimize(readHeaders(*f.collection));
  }
  state.SetItemsProcessed(state.iterations() * kStations);
}

void BM_EmulatedHeadersFromCoordinates(benchmark::State& state) { readAllHeaders(state, false); }
void BM_EmulatedHeadersFromCurvilinearPositions(benchmark::State& state) { readAllHeaders(state, true); }
void BM_EmulatedHeadersFromCoordinatesAfterOpen(benchmark::State& state) { readAllHeadersAfterOpen(state, false); }
void BM_EmulatedHeadersFromCurvilinearPositionsAfterOpen(benchmark::State& state) {
  readAllHeadersAfterOpen(state, true);
}

// 2000 whole stations from the opening of the file on, as the python peer
// opens the file and reads them.
void BM_EmulatedStations(benchmark::State& state) {
  Fixture f(false);
  qel::RStation st;
  constexpr int kRead = 2000;
  for (auto _ : state) {
    f.open();
    for (int n = 1; n <= kRead; ++n) f.collection->readStation(n * (kStations / kRead), &st, 0);
    benchmark::DoNotOptimize(st.values.data());
  }
  state.SetItemsProcessed(state.iterations() * kRead);
}

// A fine curvilinear grid, depth(1) x y(side) x x(side) with the positions
// lon(y, x) and lat(y, x): side^2 stations whose headers a map pass reads in
// order. A grid of 2100 x 2100 holds more positions than one block of header
// values: its time per station must stay that of 2000 x 2000.
std::string writeFineGrid(int side) {
  const fs::path dir = fs::temp_directory_path() / "qel_bench_netcdf_fine";
  fs::create_directories(dir);
  const std::string path = (dir / ("grid" + std::to_string(side) + ".nc")).string();
  if (fs::exists(path)) return path;
  int ncid = -1, dims[3], lon = -1, lat = -1, depth = -1, temp = -1;
  nc_create((path + ".part").c_str(), NC_CLOBBER | NC_64BIT_OFFSET, &ncid);
  nc_def_dim(ncid, "depth", 1, &dims[0]);
  nc_def_dim(ncid, "y", static_cast<size_t>(side), &dims[1]);
  nc_def_dim(ncid, "x", static_cast<size_t>(side), &dims[2]);
  nc_def_var(ncid, "depth", NC_FLOAT, 1, &dims[0], &depth);
  nc_def_var(ncid, "lon", NC_FLOAT, 2, &dims[1], &lon);
  nc_def_var(ncid, "lat", NC_FLOAT, 2, &dims[1], &lat);
  nc_def_var(ncid, "temp", NC_FLOAT, 3, dims, &temp);
  nc_enddef(ncid);
  const float zero = 0.0f;
  nc_put_var_float(ncid, depth, &zero);
  std::vector<float> row(static_cast<size_t>(side));
  for (int y = 0; y < side; ++y) {
    const size_t start[2] = {static_cast<size_t>(y), 0}, count[2] = {1, static_cast<size_t>(side)};
    for (int x = 0; x < side; ++x) row[x] = -180.0f + 360.0f * x / side;
    nc_put_vara_float(ncid, lon, start, count, row.data());
    for (int x = 0; x < side; ++x) row[x] = -80.0f + 160.0f * y / side + 0.001f * x;
    nc_put_vara_float(ncid, lat, start, count, row.data());
    const size_t start3[3] = {0, static_cast<size_t>(y), 0}, count3[3] = {1, 1, static_cast<size_t>(side)};
    for (int x = 0; x < side; ++x) row[x] = 4.0f;
    nc_put_vara_float(ncid, temp, start3, count3, row.data());
  }
  nc_close(ncid);
  fs::rename(path + ".part", path);
  return path;
}

// Every header of the grid in order, timed per station, from the opening of
// the file on (the first map of a session).
void BM_FineCurvilinearHeaderPass(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::string file = writeFineGrid(side);
  const fs::path tmp = fs::temp_directory_path() / ("qel_bench_netcdf_fine_" + std::to_string(::getpid()));
  fs::create_directories(tmp);
  qel::HeadlessCollectionHost host(tmp.string());
  GridDialogs dialogs(0, 1, false);
  DefaultPrompter yes;  // Yes to the many stations
  qel::platform::setPrompter(&yes);
  int64_t stations = 0;
  for (auto _ : state) {
    qel::RCollection c(host, host.currentStation());
    c.setNetCdfOpener(qel::netCdfOpener(&dialogs));
    if (c.openFile(file) != 0) {
      state.SkipWithError("the grid could not be opened");
      break;
    }
    qel::StationHeader h;
    float lonSum = 0.0f;
    for (int n = 1; n <= c.stationCount; ++n) {
      c.readStationHeader(n, &h, nullptr);
      lonSum += h.lon;
    }
    benchmark::DoNotOptimize(lonSum);
    stations += c.stationCount;
  }
  qel::platform::setPrompter(nullptr);
  state.counters["ns/station"] = benchmark::Counter(static_cast<double>(stations) * 1e-9,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::error_code ec;
  fs::remove_all(tmp, ec);
}
BENCHMARK(BM_FineCurvilinearHeaderPass)
    ->Arg(2000)
    ->Arg(2100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

BENCHMARK(BM_EmulatedHeadersFromCoordinates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmulatedHeadersFromCurvilinearPositions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmulatedHeadersFromCoordinatesAfterOpen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_EmulatedHeadersFromCurvilinearPositionsAfterOpen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_EmulatedStations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
