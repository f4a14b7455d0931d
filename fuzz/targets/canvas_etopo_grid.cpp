// Bathymetry grids in either byte order as the canvas's drawing layer reads
// them. Input: two positions (longitude, latitude as float32), then the grid
// file.
#include <cstdio>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/draw/etopo_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  const float positions[][2] = {{in.f32(), in.f32()}, {in.f32(), in.f32()}, {0.0f, -90.0f}, {360.0f, 95.0f},
                                {-10.0f, 0.0f},       {720.5f, 45.0f}};
  const std::string path = fuzz::writeScratchFile("grid.etopo", in.rest());
  EtopoGridFile grid;
  if (std::FILE* f = OpenEtopoFileEx(path.c_str(), &grid)) {
    for (const auto& p : positions) GetEtopoHeightEx(f, grid, p[0], p[1]);
    std::fclose(f);
  }
  return 0;
}
