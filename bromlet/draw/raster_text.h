#pragma once
// The raster surface's fonts and text alignment, as the raster device's
// text primitives select them.
namespace bromlet {

class RasterSurface;

namespace [[gnu::visibility("hidden")]] drawing {

// Creates the font of kind at size, turned angle tenths of a degree, selects
// it into the surface and records its metrics, angle and surface.
void selectRasterFont(RasterSurface* hdc, int kind, float size, int angle);
// The surface alignment of a label-origin code.
int lorgAlignment(int code);

}  // namespace drawing
}  // namespace bromlet
