#include "qelmp/draw/gazetteer_marks.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "bromlet/geometry.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

namespace {

// The polyline of a piece shares the point work buffer with the marks.
constexpr int kRunPoints = bromlet::kPointBufferPoints - bromlet::kGazetteerFeatureMarks;

QPoint projectedPixel(float lon, float lat) {
  bromlet::Project(&lon, &lat);
  return QPoint(VX.pixel(lon), VY.pixel(lat));
}

uint16_t markCoordinate(int32_t pixel) { return static_cast<uint16_t>(std::clamp(pixel, 0, 0xFFFF)); }

// The marks of one feature: every piece, once more a turn west when the
// domain reaches west of 0. Without recordMarks the marks are drawn only.
int drawFeature(QPainter* p, const bromlet::Gazetteer& gz, int feature, float lonMin, float lonMax, float latMin,
                float latMax, bool recordMarks = true) {
  const int entry = gz.pieceEntry[feature];
  const int count = gz.pieces[entry];
  int marks = 0;
  size_t point = static_cast<size_t>(gz.firstPoint[feature]);
  for (int k = 0; k < count; ++k) {
    const int n = gz.pieces[entry + 1 + k];
    const float* lon = gz.lon.data() + point;
    const float* lat = gz.lat.data() + point;
    // Slots beyond the buffer record nothing.
    const auto start = [&] { return recordMarks ? marks : bromlet::kGazetteerFeatureMarks; };
    marks += GazetteerDrawFeaturePiece(p, lon, lat, n, start(), 0.0f, lonMin, lonMax, latMin, latMax, 0,
                                       gz.markerPixels);
    if (lonMin < 0.0f) {
      marks += GazetteerDrawFeaturePiece(p, lon, lat, n, start(), 360.0f, lonMin, lonMax, latMin, latMax, 0,
                                         gz.markerPixels);
    }
    point += static_cast<size_t>(n);
  }
  return marks;
}

}  // namespace

int GazetteerDrawFeaturePiece(QPainter* p, const float* lon, const float* lat, int n, int markStart, float shift,
                              float lonMin, float lonMax, float latMin, float latMax, int, int markPixels) {
  if (!lon || !lat || n < 1) return 0;
  const int s = markPixels, half = markPixels / 2;
  QPolygon run;
  const auto drawRun = [&] {
    if (p && run.size() >= 2) p->drawPolyline(run);
    run.clear();
  };
  int marks = 0;
  bool previousInside = false;
  float px = 0, py = 0;
  for (int i = 0; i < n; ++i) {
    const float x = lon[i] - shift, y = lat[i];
    const float fx = (x - lonMin) / (lonMax - lonMin), fy = (y - latMin) / (latMax - latMin);
    const bool inside = fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f;
    float xi = 0, yi = 0;
    const bool crossing = i > 0 && inside != previousInside &&
                          bromlet::FindRectIntersect(px, py, x, y, lonMin, latMin, lonMax, latMax, &xi, &yi) == 1;
    if (inside) {
      if (crossing) run.append(projectedPixel(xi, yi));
      const QPoint c = projectedPixel(x, y);
      run.append(c);
      if (run.size() >= kRunPoints) {
        drawRun();
        run.append(c);
      }
      if (p) p->fillRect(QRect(c.x() - half, c.y() - half, s + 1, s + 1), currentColor);
      const int slot = markStart + marks;
      if (bromlet::Vip && slot >= 0 && slot < bromlet::kGazetteerFeatureMarks) {
        bromlet::Vip[2 * slot] = c.x();
        bromlet::Vip[2 * slot + 1] = c.y();
        ++marks;
      }
    } else if (previousInside) {
      if (crossing) run.append(projectedPixel(xi, yi));
      drawRun();
    }
    previousInside = inside;
    px = x, py = y;
  }
  drawRun();
  return marks;
}

void GazetteerDrawFeature(QPainter* p, const bromlet::Gazetteer& gz, int feature, float lonMin, float lonMax,
                          float latMin, float latMax) {
  if (feature < 0 || feature >= gz.featureCount) return;
  drawFeature(p, gz, feature, lonMin, lonMax, latMin, latMax, false);
}

int GazetteerMarkFeatures(QPainter* p, bromlet::Gazetteer* gz, float lonMin, float lonMax, float latMin,
                          float latMax) {
  if (!gz) return 0;
  const int side = static_cast<int>(std::trunc(mCGS.sizeScale * gz->markerSize * VX.pixPerPage * 0.1));
  gz->markerPixels = gz->markerPixels2 = std::max(side, 1);
  SetColor(gz->colour);
  if (p) {
    p->save();
    p->setPen(currentPen(1));
    p->setBrush(Qt::NoBrush);
  }
  gz->markX.clear();
  gz->markY.clear();
  gz->markFeature.clear();
  for (int f = 0; f < gz->featureCount; ++f) {
    if (!gz->selected[f]) continue;
    const int k = drawFeature(p, *gz, f, lonMin, lonMax, latMin, latMax);
    for (int j = 0; j < k; ++j) {
      gz->markX.push_back(markCoordinate(bromlet::Vip[2 * j]));
      gz->markY.push_back(markCoordinate(bromlet::Vip[2 * j + 1]));
      gz->markFeature.push_back(f);
    }
  }
  if (p) p->restore();
  gz->markCount = static_cast<int32_t>(gz->markX.size());
  return gz->markCount;
}

}  // namespace qel
