// Point symbols on the raster surface and as PostScript: the library's entry
// points over the raster device.
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/device.h"
#include "bromlet/drawing/symbols.h"
#include "bromlet/drawing_primitives.h"

namespace bromlet {

namespace {

using Figure = void (*)(drawing::Device&, const float*, const float*, int, float);

// Runs one figure routine on a raster device made without PostScript output, so it marks the
// surface alone. A null hdc draws nothing. The coordinate arrays and n go on unchecked, so x and y
// must suit what the figure reads for n points.
void onSurface(Figure figure, RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  if (!hdc) return;
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  figure(*dev, x, y, n, size);
}

}  // namespace

// The drawing:: qualifier picks the routine that takes a Device, the one that fits Figure; this
// function of the same name takes a surface. The seven entry points below follow the same pattern.
void DrawDots(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawDots, hdc, x, y, n, size);
}
void DrawSquares(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawSquares, hdc, x, y, n, size);
}
void DrawDiamonds(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawDiamonds, hdc, x, y, n, size);
}
void DrawTriangles(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawTriangles, hdc, x, y, n, size);
}
void DrawInvTriangles(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawInvTriangles, hdc, x, y, n, size);
}
void DrawStars(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawStars, hdc, x, y, n, size);
}
void DrawCrosses(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawCrosses, hdc, x, y, n, size);
}
void DrawPluses(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  onSurface(drawing::DrawPluses, hdc, x, y, n, size);
}

// Takes the figure as a number and can reach both outputs, since hdc and ps go into one device. It
// does not go through onSurface, so a null hdc does not end the call here.
void DrawSymbols(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, int symbol,
                 float size) {
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawSymbols(*dev, x, y, n, symbol, size);
}

}  // namespace bromlet
