// Gazetteer features on the raster back end: lines inside the map domain
// and a filled square marker at every point inside it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/gazetteer.h"
#include "bromlet/geometry.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"

namespace bromlet {

namespace {

// Longest run drawn as one polyline (the second half of the point buffer).
constexpr size_t kRunPoints = kPointBufferPoints - kGazetteerFeatureMarks;
constexpr size_t kSavedStatusChars = 200;

bool insideDomain(float x, float y, float lonMin, float lonMax, float latMin, float latMax) {
  const float u = (x - lonMin) / (lonMax - lonMin), v = (y - latMin) / (latMax - latMin);
  return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

uint16_t markCoordinate(int32_t pixel) { return static_cast<uint16_t>(std::clamp(pixel, 0, 65535)); }

}  // namespace

int GazetteerDrawFeaturePiece(RasterSurface* hdc, const float* lon, const float* lat, int n, int markStart,
                              float shift, float lonMin, float lonMax, float latMin, float latMax, int scrolled,
                              int markerPixels) {
  if (!lon || !lat || n < 1) return 0;
  const int s = markerPixels, half = markerPixels / 2;
  const int dx = scrolled ? iHscrollPos : 0, dy = scrolled ? iVscrollPos : 0;
  auto pixelOf = [&](float x, float y) {
    Project(&x, &y);
    return QPoint(VX.pixel(x) - dx, VY.pixel(y) - dy);
  };
  std::vector<QPoint> run;
  auto drawRun = [&] {
    if (hdc && run.size() >= 2) hdc->polyline(run.data(), static_cast<int>(run.size()));
    run.clear();
  };
  int marks = 0;
  bool previousInside = false;
  float px = 0, py = 0;
  for (int i = 0; i < n; ++i) {
    const float x = lon[i] - shift, y = lat[i];
    const bool inside = insideDomain(x, y, lonMin, lonMax, latMin, latMax);
    float xi = 0, yi = 0;
    const bool crossing = i > 0 && inside != previousInside &&
                          FindRectIntersect(px, py, x, y, lonMin, latMin, lonMax, latMax, &xi, &yi) == 1;
    if (inside) {
      if (crossing) run.push_back(pixelOf(xi, yi));
      const QPoint c = pixelOf(x, y);
      run.push_back(c);
      if (run.size() >= kRunPoints) {
        drawRun();
        run.push_back(c);
      }
      if (hdc) {
        for (int row = c.y() - half; row < c.y() + s - half; ++row) {
          hdc->moveTo(c.x() - half, row);
          hdc->lineTo(c.x() + s - half, row);
        }
      }
      const int slot = markStart + marks;
      if (Vip && slot >= 0 && slot < kGazetteerFeatureMarks) {
        Vip[2 * slot] = c.x() + dx;
        Vip[2 * slot + 1] = c.y() + dy;
        ++marks;
      }
    } else if (previousInside) {
      if (crossing) run.push_back(pixelOf(xi, yi));
      drawRun();
    }
    previousInside = inside;
    px = x, py = y;
  }
  drawRun();
  return marks;
}

int GazetteerMarkFeatures(RasterSurface* hdc, Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax) {
  if (!gz) return 0;
  std::string saved = hWndStatusBar ? hWndStatusBar->statusText(0) : std::string(VStatusLine);
  if (saved.size() > kSavedStatusChars) saved.resize(kSavedStatusChars);
  UpdateStatusBar("Drawing gazetteer features ...");

  const int side = static_cast<int>(std::trunc(mCGS.sizeScale * gz->markerSize * VX.pixPerPage * 0.1));
  gz->markerPixels = gz->markerPixels2 = std::max(side, 1);
  SelectMyPalette(hdc, hMYpal);
  SetColor(gz->colour);
  const Pen pen = SelectMyPen(hdc, kPenSolid, 1, mCGS.color);

  gz->markX.clear();
  gz->markY.clear();
  gz->markFeature.clear();
  for (int f = 0; f < gz->featureCount; ++f) {
    if (!gz->selected[f]) continue;
    const int k = GazetteerDrawFeature(hdc, f, gz, lonMin, lonMax, latMin, latMax, 0);
    for (int j = 0; j < k; ++j) {
      gz->markX.push_back(markCoordinate(Vip[2 * j]));
      gz->markY.push_back(markCoordinate(Vip[2 * j + 1]));
      gz->markFeature.push_back(f);
    }
  }

  ResetMyPen(hdc, pen);
  ResetMyPalette(hdc);
  gz->markCount = static_cast<int32_t>(gz->markX.size());
  UpdateStatusBar(saved.c_str());
  return gz->markCount;
}

}  // namespace bromlet
