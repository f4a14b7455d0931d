// Bathymetry grids: a grid with the "ETOPO01" header in either byte order
// opened and read at positions under both longitude rules, and the same
// bytes read as the global 5-minute grid without a header. Input: two
// positions (longitude, latitude as float32), then the grid file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "bromlet/bathymetry.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  fuzz::InputCursor in(data, size);
  const float positions[][2] = {{in.f32(), in.f32()}, {in.f32(), in.f32()}, {0.0f, -90.0f}, {359.99f, 90.0f},
                                {360.0f, 95.0f},      {-10.0f, 0.0f},      {-180.0f, 0.0f}, {720.5f, 45.0f}};
  const std::string path = fuzz::writeScratchFile("grid.cdt", in.rest());
  bromlet::EtopoGrid header;
  if (std::FILE* f = bromlet::OpenEtopoFileEx(path.c_str(), &header)) {
    for (const auto& p : positions) {
      bromlet::GetEtopoHeightEx(f, header, p[0], p[1]);
      bromlet::etopoCellHeight(f, header, p[0], p[1], bromlet::EtopoLongitudes::OneTurn);
    }
    std::fclose(f);
  }
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    for (const auto& p : positions) bromlet::GetEtopoHeight(f, p[0], p[1]);
    std::fclose(f);
  }
  return 0;
}
