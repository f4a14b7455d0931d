// The station map of a collection of 10^6 stations: the full pass (header
// read, selection test, projection, dot and valid-station record of every
// station, with the map's progress and the main window's events by the
// clock) and the light pass (the cached map restamped, its decorations and
// the current station). Goals: full pass within 0.15 s, light pass under
// 0.02 s. BM_MapDocument writes the map as Encapsulated PostScript, with the
// layers of the installation's map as `qelmp -x` saves it (export_graphics
// of window 0), BM_MapDocumentBox finds the part of the page that document
// covers, the first run of each in a fresh process. Goal: the box within a
// tenth of the document.
// BM_MapEpsBeyondOpen and BM_MapPngBeyondOpen run the program of the
// installation tree on a command file, as their user waits: `qelmp -x`
// opens the collection, then saves the map (as Encapsulated PostScript; as
// a 150 dpi PNG); the save is timed inside that process. Goal: the EPS
// within the time of the PNG.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/bench_collections.h"
#include "bench/bench_size.h"
#include "bench/program_runs.h"
#include "bench/gui_benchmark_main.h"
#include "bench/window_events_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/windows/default_view.h"
#include "qelmp/views/map/map_pass_control.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/map/station_pass.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/views.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "tests/qelmp/views/support/view_hosts.h"

namespace {

const int kStations = benchSize(1000000);
namespace fs = std::filesystem;
// The map data of the installation tree the program runs from.
constexpr char kCoastDir[] = QEL_INSTALL_TREE_DIR "/coast/";

const std::string& collectionBase() { return millionStationCollection(); }

// The collection open with the default map of the whole globe on a canvas
// of a 30 x 22 cm page at 38 pixels per cm.
struct MapFixture {
  MapFixture() : canvas(nullptr, &canvasHost, 0, 0, 1140, 836, Qt::white), host(fs::temp_directory_path().string() + "/") {
    qel::setCanvasExtent(1140, 836, 30.0f, 22.0f);
    collection = std::make_unique<qel::RCollection>(host, host.currentStation());
    collection->openFile(collectionBase() + ".var");
    // The views draw the MAP mode of an idle run.
    host.runStatus().setViewMode(qel::kViewMap);
    host.runStatus().setRunState(qel::kRunIdle);
    // The benchmark draws the map itself: what the default map asks to redraw is not needed.
    static_cast<void>(qel::setDefaultMap(qel::viewModel(), *collection, collection->currentStation().picked(),
                                         qel::kViewMap, 1, kCoastDir));
    qel::MapSettings& m = qel::viewModel().map;
    qel::setupWindowProjection(qel::viewModel(), *collection, qel::kViewMap, 0, true);
    qel::SetupUsrSys(m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm,
                     m.yOffsetCm);
  }
  qel::test::FakeCanvasHost canvasHost;
  qel::RCanvas canvas;
  WindowEventsHost host;
  std::unique_ptr<qel::RCollection> collection;
};

void BM_FullPassStations(benchmark::State& state) {
  MapFixture f;
  int valid = 0;
  for (auto _ : state) {
    qel::MapPassControl control(f.host, f.canvas, kStations);
    valid = qel::runStationPass(*f.collection, qel::viewModel().map, f.canvas.painter, control).valid;
  }
  benchmark::DoNotOptimize(valid);
  state.counters["stations/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kStations, benchmark::Counter::kIsRate);
  state.counters["valid"] = valid;
}

void BM_LightPass(benchmark::State& state) {
  MapFixture f;
  qel::test::FakeViewHost viewHost(f.canvas);
  viewHost.programDir = QEL_PROLOG_DIR;
  qel::Views views(viewHost, *f.collection, qel::viewModel(), f.host.currentStation(), f.host.runStatus());
  qel::CollectionViewsBridge bridge(viewHost, views);
  f.collection->setViews(&bridge);
  qel::viewModel().map.redraw = 1;
  views.replot(0);  // the full pass once, to cache the map
  for (auto _ : state) views.stationMap().drawStationMap(f.canvas.painter);
  f.collection->setViews(nullptr);
}

// The map drawn once on the screen, as a command file or a user leaves it
// before saving the map, with the folders of the installation tree the
// program runs from: its layers are those of the program's map.
struct MapViews {
  explicit MapViews(MapFixture& f)
      : collection(*f.collection),
        viewHost(f.canvas),
        views(viewHost, collection, qel::viewModel(), f.host.currentStation(), f.host.runStatus()),
        bridge(viewHost, views) {
    viewHost.programDir = QEL_INSTALL_TREE_DIR "/bin_lx/";
    viewHost.coastDir = kCoastDir;
    viewHost.includeDir = QEL_INSTALL_TREE_DIR "/include/";
    collection.setViews(&bridge);
    qel::viewModel().map.redraw = 1;
    views.replot(0);
    qel::resetPostScriptSettings();
    qel::postScriptSettings().showMap = 1;
  }
  ~MapViews() { collection.setViews(nullptr); }
  qel::RCollection& collection;
  qel::test::FakeViewHost viewHost;
  qel::Views views;
  qel::CollectionViewsBridge bridge;
};

void BM_MapDocument(benchmark::State& state) {
  MapFixture f;
  MapViews map(f);
  const fs::path path = fs::temp_directory_path() / ("qel_bench_map_" + std::to_string(::getpid()) + ".eps");
  for (auto _ : state)
    if (map.views.layoutDocument().writePostScriptPlot(path.string(), 0, 0) != 1)
      state.SkipWithError("no document written");
  // What was written, to hold beside the document `qelmp -x` saves.
  std::ifstream written(path, std::ios::binary);
  state.counters["lines"] = static_cast<double>(
      std::count(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>(), '\n'));
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
  fs::remove(path);
}

// Points per canvas cm of the map fit to a portrait page.
constexpr float kMapPointsPerCm = 20.0f;

void BM_MapDocumentBox(benchmark::State& state) {
  MapFixture f;
  MapViews map(f);
  for (auto _ : state)
    if (!map.views.layoutDocument().documentExtent(0, 1, kMapPointsPerCm)) state.SkipWithError("no extent found");
}

// What saving the map (as file, at dpi) adds to opening the collection
// with `qelmp -x`: the export_graphics line of the command file, from the
// line given to the program waiting for the next, in the process that
// opened the collection.
void mapPictureBeyondOpen(benchmark::State& state, const std::string& file, int dpi) {
  const ProgramHome home("qel_bench_map_picture", QEL_INSTALL_TREE_DIR "/");
  const std::string picture = (home.dir / file).string();
  for (auto _ : state) {
    fs::remove(picture);
    FedProgram program(home, "commands");
    const double open = program.run("open_collection " + collectionBase() + ".var");
    const double save = program.run("export_graphics " + picture + ",0," + std::to_string(dpi));
    if (!program.started() || open < 0.0 || save < 0.0 || !program.finish() || !fs::exists(picture)) {
      state.SkipWithError("the program did not save the map");
      break;
    }
    state.SetIterationTime(save);
    state.counters["open s"] = open;
  }
}

void BM_MapEpsBeyondOpen(benchmark::State& state) { mapPictureBeyondOpen(state, "map.eps", 0); }
void BM_MapPngBeyondOpen(benchmark::State& state) { mapPictureBeyondOpen(state, "map.png", 150); }

BENCHMARK(BM_FullPassStations)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LightPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapDocumentBox)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapEpsBeyondOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MapPngBeyondOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return runGuiBenchmarks(argc, argv); }
