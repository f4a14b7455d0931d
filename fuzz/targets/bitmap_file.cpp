// Bitmap files drawn into a rectangle of a 256-colour device, whose colour
// table then becomes the library palette.
#include "bromlet/colour_table.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string path = fuzz::writeScratchFile("picture.bmp", std::string_view(reinterpret_cast<const char*>(data), size));
  bromlet::RasterSurface device(64, 48, 8);
  bromlet::DrawDIB(&device, path.c_str(), 2, 3, 60, 40, 1);
  bromlet::DeleteMYPalette();
  return 0;
}
