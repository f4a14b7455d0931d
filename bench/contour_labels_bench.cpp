// A whole contoured field laid out as a 300 dpi picture of a large window
// draws it: a wavy field of 800 x 400 nodes, 30 labelled levels, on a
// viewport of 3000 x 1500 pixels. BM_TraceField times the tracing alone,
// BM_LayOutField tracing, the labels' places and the cut lines together.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/contour.h"
#include "bromlet/contour_label_layout.h"
#include "bromlet/contour_output.h"
#include "bromlet/lifecycle.h"

namespace {

constexpr int kNx = 800, kNy = 400, kLevels = 30;

struct Field {
  std::vector<float> x, y, values;
  std::vector<bromlet::ContourLevel> levels;
};

const Field& field() {
  static const Field f = [] {
    Field d;
    for (int i = 0; i < kNx; ++i) d.x.push_back(static_cast<float>(i));
    for (int j = 0; j < kNy; ++j) d.y.push_back(static_cast<float>(j));
    for (int j = 0; j < kNy; ++j)
      for (int i = 0; i < kNx; ++i)
        d.values.push_back(static_cast<float>(j) * 0.05f + 3.0f * std::sin(i * 0.02f) * std::cos(j * 0.03f));
    for (int k = 0; k < kLevels; ++k) {
      bromlet::ContourLevel level;
      level.level = 0.75f * static_cast<float>(k) - 2.5f;
      level.labelsPerPath = 1;
      level.labelSize = 10;
      d.levels.push_back(level);
    }
    return d;
  }();
  return f;
}

// The viewport 3000 x 1500 pixels over the field's nodes.
void setUpPlane() {
  static const bool ready = [] {
    bromlet::initBromlet(nullptr);
    bromlet::VX.pix0 = 0;
    bromlet::VX.pix1 = 3000;
    bromlet::VX.umin = 0;
    bromlet::VX.umax = kNx - 1;
    bromlet::VX.pixPerUser = 3000.0f / (kNx - 1);
    bromlet::VY.pix0 = 1500;
    bromlet::VY.pix1 = 0;
    bromlet::VY.umin = 0;
    bromlet::VY.umax = kNy - 1;
    bromlet::VY.pixPerUser = -1500.0f / (kNy - 1);
    return true;
  }();
  benchmark::DoNotOptimize(ready);
}

// Text of 10 points at 300 dpi: 42 pixels high, digits 23 wide.
bromlet::TextExtent measure(const std::string& text, int) { return {23.0 * static_cast<double>(text.size()), 42.0}; }

void BM_TraceField(benchmark::State& state) {
  setUpPlane();
  const Field& f = field();
  for (auto _ : state) {
    long points = 0;
    for (const bromlet::ContourLevel& level : f.levels)
      bromlet::CTtrace(f.values.data(), f.x.data(), kNx, f.y.data(), kNy, level.level, [&] { points += bromlet::nVp; });
    benchmark::DoNotOptimize(points);
  }
}

void BM_LayOutField(benchmark::State& state) {
  setUpPlane();
  const Field& f = field();
  size_t labels = 0, pieces = 0;
  for (auto _ : state) {
    bromlet::CTseedLabelPlaces();
    const bromlet::ContourDrawing drawing = bromlet::CTlayOutField(f.values.data(), f.x.data(), kNx, f.y.data(), kNy,
                                                                   f.levels.data(), kLevels, 250, measure, {});
    labels = drawing.labels.size();
    pieces = drawing.pieces.size();
  }
  state.counters["labels"] = static_cast<double>(labels);
  state.counters["pieces"] = static_cast<double>(pieces);
}

}  // namespace

BENCHMARK(BM_TraceField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutField)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
