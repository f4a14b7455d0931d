// Shaded and erased fields on the raster surface and in PostScript: the
// library's entry points over the raster device. Shading shows a progress
// bar meanwhile.
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/fields.h"
#include "bromlet/field_drawing.h"

namespace bromlet {

void EraseField(const float* grid, float threshold, const float* x, int nx, const float* y, int ny, int colour,
                RasterSurface* hdc, PostScriptFile* ps) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::EraseField(*dev, grid, threshold, x, nx, y, ny, colour);
}

void ShadeField(const float* field, const float*, const float*, const float* x, int nx, const float* y, int ny,
                float cm1, float cm2, float cm3, float cm4, RasterSurface* hdc, PostScriptFile* ps) {
  drawing::withProgressBar([&](auto setProgress) {
    const auto dev = drawing::rasterDevice(hdc, ps);
    drawing::ShadeField(*dev, field, x, nx, y, ny, cm1, cm2, cm3, cm4, setProgress);
  });
}

}  // namespace bromlet
