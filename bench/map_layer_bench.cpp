// The installation's world coastline layers drawn whole into a 2000 x 1500
// back buffer (a page of 29 x 20.2 units, the map fitted into 27 x 18):
// BM_WorldCoastline times a layer set (0 low, 1 high resolution) on the
// rectangular world map filled and outlined; BM_WorldCoastlineMollweide the
// low-resolution set outlined on a Mollweide map; BM_WorldCoastlineToPostScript
// writes the low-resolution set, filled, as PostScript. BM_SmallLayerFileRead
// reads a small layer file (the low-resolution world's first records, about
// 48 KB, as a user's regional layer or coastline excerpt is) through the
// library's reader: opened, every record converted, let go.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/library_back_buffer.h"
#include "bromlet/drawing_state.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/map_frame.h"
#include "bromlet/map_layers.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/mapped_file.h"

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

std::string layerPath(int set) {
  std::string source = __FILE__;
  source.erase(source.rfind("/bench/"));
  return source + (set == 0 ? "/data/coast/GlobLR/World.cdt" : "/data/coast/GlobHR/World.cdt");
}

// The back buffer with the library set up as a host does it, and a map
// window of the projection over the whole globe.
class WorldMap {
 public:
  explicit WorldMap(int type) : surface_(kWidth, kHeight) {
    qel::bench::setUpLibraryOn(surface_);
    float lonMin = type == bromlet::kProjMollweide ? -180.0f : 0.0f, lonMax = lonMin + 360.0f;
    float latMin = -90, latMax = 90, centreLon = lonMin + 180.0f, centreLat = 0;
    bromlet::MapWindow& w = window;
    bromlet::adjustMapLayout(&w.xMin, &w.xMax, &w.xLength, &w.xOffset, &w.yMin, &w.yMax, &w.yLength, &w.yOffset,
                             &lonMin, &lonMax, &centreLon, &latMin, &latMax, &centreLat, type, 27, 1, 18, 1);
    bromlet::UsrSys(&surface_, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
    domain[0] = lonMin, domain[1] = lonMax, domain[2] = latMin, domain[3] = latMax;
    bromlet::SetColor(12);
  }
  ~WorldMap() {
    bromlet::proj = bromlet::MapProjection{};
    qel::bench::tearDownLibrary();
  }
  void draw(bromlet::RasterSurface* hdc, bromlet::PostScriptFile* ps, const std::string& path, int fill,
            int outline) {
    const bromlet::MapWindow& w = window;
    bromlet::DrawWorld(hdc, ps, path.c_str(), domain[0], domain[1], domain[2], domain[3], w.xMin, w.xMax,
                       w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset, fill, outline);
  }
  bromlet::RasterSurface* surface() { return &surface_; }

  bromlet::MapWindow window;
  float domain[4] = {};

 private:
  bromlet::RasterSurface surface_;
};

// The first whole records of the low-resolution world within about 48 KB,
// written to a file of their own; its path.
std::string smallLayerFile() {
  constexpr size_t kExcerptBytes = 48 * 1024;
  auto world = std::make_shared<const qel::platform::MappedFile>(layerPath(0));
  size_t end = 0;
  bromlet::MapLayerRecordView record;
  for (bromlet::MapLayerReader reader(world); reader.next(record);) {
    const size_t next = static_cast<size_t>(record.pointBytes - world->data()) + 8 * static_cast<size_t>(record.n);
    if (next > kExcerptBytes) break;
    end = next;
  }
  const std::string path = std::string(P_tmpdir) + "/qel_map_layer_bench.cdt";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(world->data()), static_cast<std::streamsize>(end));
  return path;
}

void BM_SmallLayerFileRead(benchmark::State& state) {
  const std::string path = smallLayerFile();
  int64_t points = 0;
  for (auto _ : state) {
    bromlet::MapLayerReader reader{path};
    bromlet::MapLayerRecord record;
    while (reader.next(record)) points += record.n;
  }
  benchmark::DoNotOptimize(points);
  std::remove(path.c_str());
}

void BM_WorldCoastline(benchmark::State& state) {
  WorldMap map(bromlet::kProjDefault);
  const std::string path = layerPath(static_cast<int>(state.range(0)));
  for (auto _ : state) map.draw(map.surface(), nullptr, path, 1, 1);
}

void BM_WorldCoastlineMollweide(benchmark::State& state) {
  WorldMap map(bromlet::kProjMollweide);
  const std::string path = layerPath(0);
  for (auto _ : state) map.draw(map.surface(), nullptr, path, 0, 1);
}

void BM_WorldCoastlineToPostScript(benchmark::State& state) {
  WorldMap map(bromlet::kProjDefault);
  const std::string layer = layerPath(0);
  const std::string path = std::string(P_tmpdir) + "/qel_map_layer_bench.ps";
  for (auto _ : state) {
    auto ps = std::make_unique<bromlet::PostScriptFile>(path);
    map.draw(nullptr, ps.get(), layer, 1, 0);
    ps->close();
  }
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_WorldCoastline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldCoastlineMollweide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldCoastlineToPostScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallLayerFileRead)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
