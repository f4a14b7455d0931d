// The Arctic polar-stereographic bathymetry grid (float32 cells): read at
// positions. Input: two positions (longitude, latitude as float32), then the
// grid file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "bromlet/bathymetry.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  const float positions[][2] = {{in.f32(), in.f32()}, {in.f32(), in.f32()}, {0.0f, 90.0f}, {45.0f, 64.0f},
                                {-170.0f, 80.0f},     {10.0f, -90.0f}};
  const std::string path = fuzz::writeScratchFile("arctic.bin", in.rest());
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    for (const auto& p : positions) bromlet::GetIBCAOHeight(f, p[0], p[1]);
    std::fclose(f);
  }
  return 0;
}
