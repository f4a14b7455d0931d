// Axes on the raster back end: the library's entry points of the axis
// routines and of the graduated bars of a rectangular map frame, drawn over
// the raster device.

#include "bromlet/axes.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/axes.h"
#include "bromlet/drawing/map_frame_bars.h"
#include "bromlet/map_axes.h"

namespace bromlet {

void XAxisLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
                 const char* title, int flags) {
  if (!hdc) return;
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::XAxisLabels(*dev, y, start, tic, ltic, xtitle, title, flags);
}

double YAxisLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title, int flags) {
  if (!hdc) return 0.0;
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  return drawing::YAxisLabels(*dev, x, start, tic, ltic, title, flags);
}

void XAxLabels(RasterSurface* hdc, float y, float start, float tic, float ltic, const char* xtitle,
               const char* title) {
  XAxisLabels(hdc, y, start, tic, ltic, xtitle, title, 0);
}

void XMapLabels(RasterSurface* hdc, float y, float start, float tic, float ltic) {
  XAxisLabels(hdc, y, start, tic, ltic, "", "", kMapAxis);
}

void YAxLabels(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title) {
  YAxisLabels(hdc, x, start, tic, ltic, title, 0);
}

double YAxLabelsH(RasterSurface* hdc, float x, float start, float tic, float ltic, const char* title) {
  return YAxisLabels(hdc, x, start, tic, ltic, title, kHorizontalLabels);
}

void YMapLabels(RasterSurface* hdc, float x, float start, float tic, float ltic) {
  YAxisLabels(hdc, x, start, tic, ltic, "", kMapAxis | kHorizontalLabels);
}

int DrawXMapFrame(RasterSurface* hdc, int, float start, float step) {
  if (hdc) drawing::DrawXMapFrame(*drawing::rasterDevice(hdc, nullptr), start, step);
  return drawing::mapFrameBarWidth();
}

int DrawYMapFrame(RasterSurface* hdc, int, float start, float step) {
  if (hdc) drawing::DrawYMapFrame(*drawing::rasterDevice(hdc, nullptr), start, step);
  return drawing::mapFrameBarWidth();
}

}  // namespace bromlet
