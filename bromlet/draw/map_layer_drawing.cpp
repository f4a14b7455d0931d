// Map layer files on the raster back end and in PostScript.
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/map_frame.h"
#include "bromlet/map_layers.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using qel::platform::cformat;

// The library palette selected for a while, unless it already is.
class PaletteScope {
 public:
  explicit PaletteScope(RasterSurface* hdc) : hdc_(hdc && hdc->palette() != hMYpal ? hdc : nullptr) {
    if (hdc_) SelectMyPalette(hdc_, hMYpal);
  }
  ~PaletteScope() { ResetMyPalette(hdc_); }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  RasterSurface* hdc_;
};

std::vector<float> projected(const std::vector<float>& x, std::vector<float>& y) {
  std::vector<float> px = x;
  for (size_t i = 0; i < px.size(); ++i) Project(&px[i], &y[i]);
  return px;
}

}  // namespace

void DrawWorldPass(RasterSurface* hdc, PostScriptFile* ps, float lonMin, float lonMax, float xMin, float xMax,
                   float latMin, float latMax, float yMin, float yMax, int fill, int outline, float shift,
                   const float* points, int n, int m) {
  if ((!hdc && !ps) || n < 1) return;
  n = std::min(n, kMapRecordMaxPoints);
  m = std::clamp(m, 0, n);
  const MapRecordPass pass = mapRecordPass(lonMin, lonMax, latMin, latMax, fill, shift, points, n);
  if (!pass.draw) return;
  const bool stroke = outline && m >= 2;
  if (hdc) {
    PaletteScope palette(hdc);
    if (pass.fill) {
      std::vector<float> y = pass.y;
      std::vector<float> x = projected(pass.x, y);
      const Pen pen = SelectMyPen(hdc, mCGS.lineStyle, 1, mCGS.color);
      const Brush brush = SelectMyBrush(hdc, mCGS.color);
      DrawPoly(hdc, nullptr, x.data(), y.data(), n, 0, 2);
      ResetMyBrush(hdc, brush);
      ResetMyPen(hdc, pen);
    }
    if (stroke) {
      std::vector<float> y(pass.y.begin(), pass.y.begin() + m);
      std::vector<float> x = projected(std::vector<float>(pass.x.begin(), pass.x.begin() + m), y);
      const Pen pen = SelectMyPen(hdc, mCGS.lineStyle, mCGS.lineWidth, mCGS.color);
      DrawPoly(hdc, nullptr, x.data(), y.data(), m, 0, 1);
      ResetMyPen(hdc, pen);
    }
  }
  if (ps && (pass.fill || stroke)) {
    const MapWindow w{xMin, xMax, 1, 0, yMin, yMax, 1, 0};
    std::vector<float> y = pass.y;
    std::vector<float> x = projected(pass.x, y);
    for (int i = 0; i < n; ++i) {
      x[i] = mapGridX(x[i], w);
      y[i] = mapGridY(y[i], w);
    }
    if (pass.fill) DrawPoly(nullptr, ps, x.data(), y.data(), n, 0, 2);
    if (stroke) DrawPoly(nullptr, ps, x.data(), y.data(), m, 0, 1);
  }
}

void DrawWorld(RasterSurface* hdc, PostScriptFile* ps, const char* path, float lonMin, float lonMax, float latMin,
               float latMax, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
               float yLength, float yOffset, int fill, int outline) {
  if (!path) return;
  MapLayerReader reader{std::string(path)};
  if (!reader.good()) return;
  const MapWindow w{xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset};
  if (ps) {
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s begin\n\n", path));
    ps->write(psMapGridSystem(w));
  }
  PaletteScope palette(hdc);
  MapLayerRecord record;
  while (reader.next(record)) {
    if (record.n < 1) continue;
    DrawWorldPass(hdc, ps, lonMin, lonMax, xMin, xMax, latMin, latMax, yMin, yMax, fill, outline, 0.0f,
                  record.points.data(), record.n, record.m);
    if (lonMin < 0.0f) {
      DrawWorldPass(hdc, ps, lonMin, lonMax, xMin, xMax, latMin, latMax, yMin, yMax, fill, outline, 360.0f,
                    record.points.data(), record.n, record.m);
    }
  }
  if (ps) {
    ps->write(psMapWindowSystem(w));
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s end\n", path));
  }
}

}  // namespace bromlet
