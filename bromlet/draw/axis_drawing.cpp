// Axes on the raster back end: the library's entry points of the axis
// routines and of the graduated bars of a rectangular map frame, drawn over
// the raster device.

#include "bromlet/axes.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing/axes.h"
#include "bromlet/drawing/named_axes.h"
#include "bromlet/drawing/map_frame_bars.h"
#include "bromlet/map_axes.h"

namespace bromlet {

void XAxisLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
                 const char* title, int flags) {
  if (!hdc) return;
  // The second argument is the PostScript file; with null there, the axis is drawn for the surface
  // alone.
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::XAxisLabels(*dev, y, start, tic, ltic, xtitle, title, flags);
}

double YAxisLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title, int flags) {
  // Without a surface nothing is drawn and the result is 0; otherwise it is whatever the shared
  // axis routine returns.
  if (!hdc) return 0.0;
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  return drawing::YAxisLabels(*dev, x, start, tic, ltic, title, flags);
}

namespace {
using RasterAxes = drawing::NamedAxes<RasterSurface, double, XAxisLabels, YAxisLabels>;
}  // namespace

// This and the four named variants below hold no drawing code of their own. They forward to
// RasterAxes, which is NamedAxes instantiated with the XAxisLabels and YAxisLabels above, so a
// change to the signature of those two has to suit the template as well.
void XAxLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
               const char* title) {
  RasterAxes::XAxLabels(hdc, y, start, tic, ltic, xtitle, title);
}

void XMapLabels(RasterSurface* hdc, float y, float start, float tic, float ltic) {
  RasterAxes::XMapLabels(hdc, y, start, tic, ltic);
}

void YAxLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title) {
  RasterAxes::YAxLabels(hdc, x, start, tic, ltic, title);
}

double YAxLabelsH(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title) {
  return RasterAxes::YAxLabelsH(hdc, x, start, tic, ltic, title);
}

void YMapLabels(RasterSurface* hdc, float x, float start, float tic, float ltic) {
  RasterAxes::YMapLabels(hdc, x, start, tic, ltic);
}

// The unnamed int is ignored and kept only for the signature. The bar width is returned even when
// there is no surface, so a caller can lay out the frame without drawing it.
int DrawXMapFrame(RasterSurface* hdc, int, float start, float step) {
  if (hdc) drawing::DrawXMapFrame(*drawing::rasterDevice(hdc, nullptr), start, step);
  return drawing::mapFrameBarWidth();
}

int DrawYMapFrame(RasterSurface* hdc, int, float start, float step) {
  // Only the drawing depends on the surface; the width returned is the same one DrawXMapFrame
  // gives.
  if (hdc) drawing::DrawYMapFrame(*drawing::rasterDevice(hdc, nullptr), start, step);
  return drawing::mapFrameBarWidth();
}

}  // namespace bromlet
