// The library's raster back end drawing what a crowded window needs: 10^5
// point symbols and a 1000-point polyline into a 2000 x 1500 back buffer
// (a page of 29 x 20.2 units, user units 0..1 over the whole page).
// BM_Symbols times one kind of symbol per argument (1 dots, 2 squares,
// 4 triangles, 6 stars), filled; BM_Polyline times the line for thin and
// thick pens; BM_SymbolsToPostScript writes the same symbols as PostScript.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/library_back_buffer.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"

namespace {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

struct Points {
  std::vector<float> x, y;
};

Points randomPoints(int n, unsigned seed) {
  Points p;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int i = 0; i < n; ++i) {
    p.x.push_back(u(gen));
    p.y.push_back(u(gen));
  }
  return p;
}

// The back buffer with the library set up as a host does it.
class BackBuffer {
 public:
  BackBuffer() : surface_(kWidth, kHeight) {
    qel::bench::setUpLibraryOn(surface_);
    bromlet::UsrSys(&surface_, 0, 1, 29, 0, 0, 1, 20.2f, 0);
    bromlet::SetColor(4);
  }
  ~BackBuffer() { qel::bench::tearDownLibrary(); }
  bromlet::RasterSurface* surface() { return &surface_; }

 private:
  bromlet::RasterSurface surface_;
};

void BM_Symbols(benchmark::State& state) {
  BackBuffer buffer;
  const Points p = randomPoints(100000, 1);
  const int symbol = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bromlet::DrawSymbols(buffer.surface(), nullptr, p.x.data(), p.y.data(), 100000, symbol, 0.15f);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_Polyline(benchmark::State& state) {
  BackBuffer buffer;
  Points p = randomPoints(1000, 2);
  const int widthIndex = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bromlet::DrawCurve(buffer.surface(), nullptr, p.x.data(), p.y.data(), 1000, bromlet::xmiss, 0, 0, widthIndex);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_SymbolsToPostScript(benchmark::State& state) {
  BackBuffer buffer;
  const Points p = randomPoints(100000, 3);
  const std::string path = std::string(P_tmpdir) + "/qel_drawing_bench.ps";
  for (auto _ : state) {
    auto ps = std::make_unique<bromlet::PostScriptFile>(path);
    bromlet::DrawSymbols(nullptr, ps.get(), p.x.data(), p.y.data(), 100000, 2, 0.15f);
    ps->close();
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * 100000);
}

}  // namespace

BENCHMARK(BM_Symbols)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Polyline)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolsToPostScript)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
