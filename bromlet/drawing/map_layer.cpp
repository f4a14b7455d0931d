#include "bromlet/drawing/map_layer.h"

#include <algorithm>
#include <cmath>

#include "bromlet/geometry.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

using qel::platform::cformat;

// Moves the record's points by -lonShift into the pass's buffers; whether
// one of them lies in the domain. On an oblique orthographic map a point
// lies in it on the visible side, and points east of that side are moved
// onto its edge.
bool shiftedInDomain(LayerPass& pass, float lonShift, const LayerRecord& record, bool single) {
  const bool oblique = proj.type == kProjOblique;
  const float lon0 = static_cast<float>(proj.centreLon);
  bool inside = false;
  for (int k = 0; k < record.n; ++k) {
    float x = record.points[2 * k] - lonShift;
    const float y = record.points[2 * k + 1];
    const bool latInside = pass.latMin <= y && y <= pass.latMax;
    if (oblique && single) {
      const float r = static_cast<float>(lonVisibleRange(y));
      if (latInside && std::fabs(x - lon0) < r) inside = true;
      if (x > lon0 + r && r < 180.0f) x = lon0 + r;
    } else if (oblique) {
      const double r = lonVisibleRange(y);
      if (latInside && std::fabs(x - proj.centreLon) < r) inside = true;
      if (x > proj.centreLon + r && r < 180.0) x = static_cast<float>(proj.centreLon + r);
    } else if (latInside && pass.lonMin <= x && x <= pass.lonMax) {
      inside = true;
    }
    pass.xs[static_cast<size_t>(k)] = x;
    pass.ys[static_cast<size_t>(k)] = y;
  }
  return inside;
}

// The projected points on the 0..5000 grid of the map window.
void toGrid(const Device& dev, LayerPass& pass, int n) {
  const MapWindow& w = pass.window;
  if (dev.conventions().mapLayerInSinglePrecision) {
    const float fx = kMapGridExtent / (w.xMax - w.xMin), fy = kMapGridExtent / (w.yMax - w.yMin);
    for (int k = 0; k < n; ++k) {
      pass.xs[static_cast<size_t>(k)] = std::trunc((pass.xs[static_cast<size_t>(k)] - w.xMin) * fx);
      pass.ys[static_cast<size_t>(k)] = std::trunc((pass.ys[static_cast<size_t>(k)] - w.yMin) * fy);
    }
    return;
  }
  for (int k = 0; k < n; ++k) {
    pass.xs[static_cast<size_t>(k)] = mapGridX(pass.xs[static_cast<size_t>(k)], w);
    pass.ys[static_cast<size_t>(k)] = mapGridY(pass.ys[static_cast<size_t>(k)], w);
  }
}

}  // namespace

bool placeRecord(LayerPass& pass, float lonShift, const LayerRecord& record, bool singlePrecision, bool* fill) {
  const int n = record.n;
  const float* points = record.points;
  *fill = pass.fill && points[0] == points[2 * (n - 1)] && points[1] == points[2 * (n - 1) + 1];
  pass.xs.resize(static_cast<size_t>(n));
  pass.ys.resize(static_cast<size_t>(n));
  if (shiftedInDomain(pass, lonShift, record, singlePrecision)) return true;
  // A closed land polygon around the whole domain has no point inside it,
  // yet covers it: it holds the domain's corner at the test longitude.
  float testLon = pass.lonMin;
  if (lonShift >= 0.0f ? pass.lonMin < 0.0f : pass.lonMin > 0.0f) testLon = 0.0f;
  return *fill && proj.type != kProjOblique && MyPtInPolygon(pass.xs.data(), pass.ys.data(), n, testLon, pass.latMin);
}

void DrawWorldPass(Device& dev, LayerPass& pass, float lonShift, const LayerRecord& record) {
  const int n = record.n;
  if (n < 1) return;
  const int m = std::clamp(record.m, 0, n);
  bool fill = false;
  if (!placeRecord(pass, lonShift, record, dev.conventions().mapLayerInSinglePrecision, &fill)) return;
  for (int k = 0; k < n; ++k) Project(&pass.xs[static_cast<size_t>(k)], &pass.ys[static_cast<size_t>(k)]);
  if (dev.onScreen()) {
    if (fill) dev.fillLayerPolygon(pass.xs.data(), pass.ys.data(), n);
    if (pass.outline && m > 1) dev.strokeLayerLine(pass.xs.data(), pass.ys.data(), m);
  }
  const MapWindow& w = pass.window;
  if (!dev.ps() || w.xMax == w.xMin || w.yMax == w.yMin) return;
  // The canvas writes an outline line of one point too; the library none.
  const int shortestLine = dev.conventions().psOnePointLayerLines ? 1 : 2;
  if (!fill && !(pass.outline && m >= shortestLine)) return;
  toGrid(dev, pass, n);
  if (fill) dev.psPathDrawn(pass.xs.data(), pass.ys.data(), n, true);
  if (pass.outline && m >= shortestLine) dev.psPathDrawn(pass.xs.data(), pass.ys.data(), m, false);
}

void DrawWorld(Device& dev, LayerRecords& records, const char* path, LayerPass& pass) {
  PostScriptFile* ps = dev.ps();
  if (ps) {
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s begin\n\n", path));
    ps->write(psMapGridSystem(pass.window));
  }
  if (dev.onScreen()) dev.beginLayer();
  LayerRecord record;
  while (records.next(record)) {
    DrawWorldPass(dev, pass, 0.0f, record);
    if (pass.lonMin < 0.0f) DrawWorldPass(dev, pass, 360.0f, record);
  }
  if (dev.onScreen()) dev.endLayer();
  if (ps) {
    ps->write(psMapWindowSystem(pass.window));
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s end\n", path));
  }
}

}  // namespace bromlet::drawing
