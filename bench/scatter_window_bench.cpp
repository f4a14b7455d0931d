// The replot of one SCATTER window over 10^4 stations of 100 samples each:
// the variable ranges (a pass over the stations), the window's points
// read through the collection, their dots drawn on the canvas and the frame.
// Reported as the best of five replots after a first one, as the peer
// reports its scatter plots. The replot runs with the main window's events
// (WindowEventsHost).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_collections.h"
#include "bench/bench_size.h"
#include "bench/gui_benchmark_main.h"
#include "bench/window_events_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/views.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "tests/qelmp/views/support/view_hosts.h"

namespace {

namespace fs = std::filesystem;
const int kStations = benchSize(10000);
constexpr int kSamples = 100;

// Stations of a profile of 100 samples: temperature falling, salinity
// rising with depth, with a little noise.
const std::string& collectionBase() {
  static const std::string base = [] {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    return benchCollection(
        "qel_scatter_window_bench", "stations",
        {{"Depth [m]", 6, 0}, {"Temperature [~$d~#C]", 7, 3}, {"Salinity [psu]", 7, 3}}, kStations,
        [&](int n, qel::RStation& st) {
          qel::setHeaderText(st.header.cruise, sizeof st.header.cruise, "B10");
          qel::setHeaderText(st.header.station, sizeof st.header.station, std::to_string(n).c_str());
          qel::setHeaderText(st.header.type, sizeof st.header.type, "C");
          st.header.lon = static_cast<float>(random() % 36000) / 100.0f;
          st.header.lat = static_cast<float>(random() % 14000) / 100.0f - 70.0f;
          st.header.year = 2003;
          st.count[1] = kSamples;
          for (int v = 1; v <= 3; ++v) {
            st.start[v] = (v - 1) * kSamples;
            st.count[v] = kSamples;
          }
          for (int i = 0; i < kSamples; ++i) {
            const float depth = 10.0f * static_cast<float>(i);
            st.values[static_cast<size_t>(i)] = depth;
            st.values[static_cast<size_t>(kSamples + i)] = 25.0f * std::exp(-depth / 800.0f) + noise(random);
            st.values[static_cast<size_t>(2 * kSamples + i)] = 34.5f + depth / 2000.0f + noise(random);
            for (int v = 0; v < 3; ++v) st.flags[static_cast<size_t>(v * kSamples + i)] = 0;
          }
          st.header.valueCount = 3 * kSamples;
        });
  }();
  return base;
}

void BM_ScatterWindowReplot(benchmark::State& state) {
  qel::test::FakeCanvasHost canvasHost;
  qel::RCanvas canvas(nullptr, &canvasHost, 0, 0, 1140, 836, Qt::white);
  qel::setCanvasExtent(1140, 836, 30.0f, 22.0f);
  WindowEventsHost host(fs::temp_directory_path().string() + "/");
  host.runStatus().setViewMode(qel::kViewScatter);
  qel::RCollection c(host, host.currentStation());
  c.openFile(collectionBase() + ".var");
  for (int n = 1; n <= c.stationCount; ++n) {
    qel::StationHeader h;
    int16_t counts[qel::kStationVarSlots] = {};
    c.readStationHeader(n, &h, counts);
    c.appendValidStation({n, 0, 0, h.lon, h.lat});
  }
  qel::test::FakeViewHost viewHost(canvas);
  viewHost.programDir = QEL_PROLOG_DIR;
  host.runStatus().setViewMode(qel::kViewScatter);
  host.runStatus().setRunState(qel::kRunIdle);
  qel::Views views(viewHost, c, qel::viewModel(), host.currentStation(), host.runStatus());
  qel::ViewModel& model = qel::viewModel();
  model.windowCounts[qel::kViewScatter] = 1;
  qel::WindowSettings& w = model.window(qel::kViewScatter, 1);
  w.valid = 1;
  w.xVar = 3;
  w.yVar = 2;
  w.zVar = 0;
  w.templateXLengthCm = 20.0f;
  w.templateYLengthCm = 15.0f;
  w.templateXOffsetCm = 4.0f;
  w.templateYOffsetCm = 4.0f;
  int drawn = 0;
  const auto replot = [&] {
    w.redraw = 1;
    w.xMin = w.yMin = qel::kUnsetRange;
    views.dataWindows().plotScatterWindows(canvas.painter, 0);
    drawn += w.painted;
  };
  // Like the python peer: one replot first, then the replots timed.
  replot();
  for (auto _ : state) replot();
  benchmark::DoNotOptimize(drawn);
  state.counters["samples"] = static_cast<double>(kStations) * kSamples;
}

// The peer reports its best run; on a shared machine the best is also the
// figure least disturbed by other work.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BM_ScatterWindowReplot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
