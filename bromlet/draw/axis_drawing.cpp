// Axes on the raster back end: the library's entry points of the axis
// routines drawn over the raster device, and the graduated bars of a
// rectangular map frame.
#include <algorithm>
#include <cmath>

#include "bromlet/axes.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/drawing/axes.h"
#include "bromlet/drawing/named_axes.h"
#include "bromlet/map_axes.h"

namespace bromlet {

namespace {

using draw::DrawScope;

// Segments [start + 2k s, start + (2k + 1) s] (first colour) and the ones
// between (second colour) of a graduated bar over lo..hi, s = |step|:
// segment(a, b, dark) for each piece that lies in lo..hi, clipped to it.
template <typename Segment>
void graduatedSegments(float lo, float hi, float start, float step, Segment segment) {
  const double s = std::fabs(step);
  if (lo > hi) std::swap(lo, hi);
  if (!(s > 0.0) || !std::isfinite(s)) return;
  const double k0 = std::floor((lo - start) / s);
  const double k1 = std::ceil((hi - start) / s);
  if (!std::isfinite(k0) || !std::isfinite(k1) || k1 - k0 > kMaxAxisTicks) return;
  for (double k = k0; k <= k1; ++k) {
    const double a = std::max<double>(start + k * s, lo);
    const double b = std::min<double>(start + (k + 1) * s, hi);
    if (a < b) segment(static_cast<float>(a), static_cast<float>(b), std::fmod(std::fabs(k), 2.0) == 1.0);
  }
}

int mapBarWidth() {
  const double w = std::clamp(0.005 * (VX.length + VY.length), 0.01, 0.09);
  return truncToPixel(VX.pixPerPage * w);
}

void bar(RasterSurface* hdc, int left, int top, int right, int bottom, bool dark) {
  hdc->selectBrush(dark ? Brush{mCGS.color, false} : kWhiteBrush);
  const QPoint path[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  hdc->polygon(path, 5);
}

}  // namespace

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

namespace {
using RasterAxes = drawing::NamedAxes<RasterSurface, double, XAxisLabels, YAxisLabels>;
}  // namespace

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

int DrawXMapFrame(RasterSurface* hdc, int, float start, float step) {
  const int b = mapBarWidth();
  if (!hdc) return b;
  DrawScope scope(hdc, kPenSolid, 1, DrawScope::Fill::Hollow);
  const int left = VX.pix0, right = VX.pix1, top = VY.pix1, bottom = VY.pix0;
  bar(hdc, left - b, top - b, left, top, false);
  bar(hdc, right, top - b, right + b, top, false);
  bar(hdc, left - b, bottom, left, bottom + b, false);
  bar(hdc, right, bottom, right + b, bottom + b, false);
  graduatedSegments(VX.umin, VX.umax, start, step, [&](float a, float e, bool dark) {
    int xa = VX.pixel(a), xe = VX.pixel(e);
    if (xa > xe) std::swap(xa, xe);
    bar(hdc, xa, bottom, xe, bottom + b, dark);
    bar(hdc, xa, top - b, xe, top, dark);
  });
  return b;
}

int DrawYMapFrame(RasterSurface* hdc, int, float start, float step) {
  const int b = mapBarWidth();
  if (!hdc) return b;
  DrawScope scope(hdc, kPenSolid, 1, DrawScope::Fill::Hollow);
  const int left = VX.pix0, right = VX.pix1;
  graduatedSegments(VY.umin, VY.umax, start, step, [&](float a, float e, bool dark) {
    int ya = VY.pixel(a), ye = VY.pixel(e);
    if (ya > ye) std::swap(ya, ye);
    bar(hdc, left - b, ya, left, ye, dark);
    bar(hdc, right, ya, right + b, ye, dark);
  });
  return b;
}

}  // namespace bromlet
