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
// one of them lies in the domain, and the box round them (on maps other
// than the oblique orthographic one). On an oblique orthographic map a
// point lies in it on the visible side, and points east of that side are
// moved onto its edge.
bool shiftedInDomain(LayerPass& pass, float lonShift, const LayerRecord& record, bool single, PointBox& box) {
  // Locals: the stores into the buffers could otherwise change the bounds
  // for all the compiler knows, and a file holds hundreds of thousands of points.
  const float lonMin = pass.lonMin, lonMax = pass.lonMax, latMin = pass.latMin, latMax = pass.latMax;
  const float* points = record.points;
  float* xs = pass.xs.data();
  float* ys = pass.ys.data();
  bool inside = false;
  if (proj.type != kProjOblique) {
    PointBox round;
    for (int k = 0; k < record.n; ++k) {
      const float x = points[2 * k] - lonShift, y = points[2 * k + 1];
      inside |= latMin <= y && y <= latMax && lonMin <= x && x <= lonMax;
      round.xMin = std::min(round.xMin, x);
      round.xMax = std::max(round.xMax, x);
      round.yMin = std::min(round.yMin, y);
      round.yMax = std::max(round.yMax, y);
      xs[k] = x;
      ys[k] = y;
    }
    box = round;
    return inside;
  }
  const float lon0 = static_cast<float>(proj.centreLon);
  for (int k = 0; k < record.n; ++k) {
    float x = points[2 * k] - lonShift;
    const float y = points[2 * k + 1];
    const bool latInside = latMin <= y && y <= latMax;
    if (single) {
      const float r = static_cast<float>(lonVisibleRange(y));
      if (latInside && std::fabs(x - lon0) < r) inside = true;
      if (x > lon0 + r && r < 180.0f) x = lon0 + r;
    } else {
      const double r = lonVisibleRange(y);
      if (latInside && std::fabs(x - proj.centreLon) < r) inside = true;
      if (x > proj.centreLon + r && r < 180.0) x = static_cast<float>(proj.centreLon + r);
    }
    xs[k] = x;
    ys[k] = y;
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

// The longitude of the domain's corner placeRecord looks for in a closed
// record none of whose points lies in the domain.
float cornerTestLon(const LayerPass& pass, float lonShift) {
  return (lonShift >= 0.0f ? pass.lonMin < 0.0f : pass.lonMin > 0.0f) ? 0.0f : pass.lonMin;
}

// Whether the record, whose unmoved points lie in the box unmoved, may be
// drawn moved by -lonShift: only when a point of it can lie in the domain or
// the domain's corner in its moved box (where placeRecord would look for
// one), as the box tells without placing the points. The moved box is the
// unmoved one moved, the subtraction keeping the order of the points. An
// oblique orthographic map moves points onto the visible side's edge and is
// always placed.
bool mayBeDrawn(const LayerPass& pass, const PointBox& unmoved, float lonShift) {
  if (proj.type == kProjOblique) return true;
  const PointBox box{unmoved.xMin - lonShift, unmoved.xMax - lonShift, unmoved.yMin, unmoved.yMax};
  const bool meetsDomain =
      box.xMax >= pass.lonMin && box.xMin <= pass.lonMax && box.yMax >= pass.latMin && box.yMin <= pass.latMax;
  return meetsDomain || box.holds(cornerTestLon(pass, lonShift), pass.latMin);
}

}  // namespace

PointBox boxRound(const float* points, int n) {
  PointBox round;
  for (int k = 0; k < n; ++k) {
    const float x = points[2 * k], y = points[2 * k + 1];
    round.xMin = std::min(round.xMin, x);
    round.xMax = std::max(round.xMax, x);
    round.yMin = std::min(round.yMin, y);
    round.yMax = std::max(round.yMax, y);
  }
  return round;
}

bool placeRecord(LayerPass& pass, float lonShift, const LayerRecord& record, bool singlePrecision, bool* fill) {
  const int n = record.n;
  const float* points = record.points;
  *fill = pass.fill && points[0] == points[2 * (n - 1)] && points[1] == points[2 * (n - 1) + 1];
  pass.xs.resize(static_cast<size_t>(n));
  pass.ys.resize(static_cast<size_t>(n));
  PointBox& box = pass.placed;
  box = PointBox();
  if (shiftedInDomain(pass, lonShift, record, singlePrecision, box)) return true;
  // A closed land polygon around the whole domain has no point inside it,
  // yet covers it: it holds the domain's corner at the test longitude.
  const float testLon = cornerTestLon(pass, lonShift);
  return *fill && proj.type != kProjOblique && box.holds(testLon, pass.latMin) &&
         MyPtInPolygon(pass.xs.data(), pass.ys.data(), n, testLon, pass.latMin);
}

void DrawWorldPass(Device& dev, LayerPass& pass, float lonShift, const LayerRecord& record) {
  const int n = record.n;
  if (n < 1) return;
  const int m = std::clamp(record.m, 0, n);
  bool fill = false;
  if (!placeRecord(pass, lonShift, record, dev.conventions().mapLayerInSinglePrecision, &fill)) return;
  float* xs = pass.xs.data();
  float* ys = pass.ys.data();
  if (!projectionIsIdentity())
    for (int k = 0; k < n; ++k) Project(&xs[k], &ys[k]);
  if (dev.onScreen()) {
    if (fill) dev.fillLayerPolygon(xs, ys, n);
    if (pass.outline && m > 1) dev.strokeLayerLine(xs, ys, m);
  }
  const MapWindow& w = pass.window;
  if (!dev.ps() || w.xMax == w.xMin || w.yMax == w.yMin) return;
  // The canvas writes an outline line of one point too; the library none.
  const int shortestLine = dev.conventions().psOnePointLayerLines ? 1 : 2;
  if (!fill && !(pass.outline && m >= shortestLine)) return;
  toGrid(dev, pass, n);
  if (fill) dev.psPathDrawn(xs, ys, n, true);
  if (pass.outline && m >= shortestLine) dev.psPathDrawn(xs, ys, m, false);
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
    if (record.n < 1) continue;
    // Most records of a world file lie far off a regional map: their kept
    // box passes them over unplaced, and is the box placing them leaves.
    if (record.box && !mayBeDrawn(pass, *record.box, 0.0f))
      pass.placed = *record.box;
    else
      DrawWorldPass(dev, pass, 0.0f, record);
    // The turn west is looked for only where the box round the points
    // unmoved lets a point reach the domain (not kept on an oblique map).
    if (pass.lonMin < 0.0f && mayBeDrawn(pass, pass.placed, 360.0f)) DrawWorldPass(dev, pass, 360.0f, record);
  }
  if (dev.onScreen()) dev.endLayer();
  if (ps) {
    ps->write(psMapWindowSystem(pass.window));
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s end\n", path));
  }
}

}  // namespace bromlet::drawing
