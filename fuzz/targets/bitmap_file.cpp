// Bitmap files drawn into a rectangle of a 256-colour device, whose colour
// table then becomes the library palette. The bytes are drawn as DrawDIB
// draws a file's, straight from memory.
#include <cstdint>

#include "bromlet/colour_table.h"
#include "bromlet/draw/bitmap_file.h"
#include "bromlet/draw/raster_surface.h"
#include "fuzz/support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bromlet::RasterSurface device(64, 48, 8);
  bromlet::drawBitmapBytes(&device, data, size, 2, 3, 60, 40, 1);
  bromlet::DeleteMYPalette();
  return 0;
}
