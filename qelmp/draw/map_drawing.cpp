#include "qelmp/draw/map_drawing.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bromlet/drawing/map_frame_bars.h"
#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_layer_file.h"
#include "qelmp/draw/symbols.h"

namespace qel {

namespace {

using platform::cformat;

std::string userSystemLine(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
                           float yLength, float yOffset) {
  return cformat("%g %g %g %g %g %g %g %g SetupUsrSys\n", xMin, xMax, xLength, xOffset, yMin, yMax, yLength,
                 yOffset);
}

// What every record of one file is drawn with, and the buffers reused from
// record to record: a world file holds thousands of records, and a painter
// state or a buffer made per record cost more than drawing it.
struct WorldPass {
  QPainter* p;
  PostScriptStream* ps;
  float lonMin, lonMax, xMin, xMax, latMin, latMax, yMin, yMax;
  int fill, outline;
  QPen fillPen, linePen;
  bool antialiased;  // the painter's own setting, which fills keep
  std::vector<float> xs, ys;
  QPolygon line;
};

// One record of n points (interleaved longitude, latitude), its longitudes
// reduced by lonShift; the first m points form its outline line.
void drawRecord(WorldPass& pass, float lonShift, const float* points, int n, int m) {
  if (n < 1) return;
  m = std::clamp(m, 0, n);
  const float lonMin = pass.lonMin, lonMax = pass.lonMax, latMin = pass.latMin, latMax = pass.latMax;
  float testLon = lonMin;
  if (lonShift >= 0.0f ? lonMin < 0.0f : lonMin > 0.0f) testLon = 0.0f;
  int fill = pass.fill;
  if (points[0] != points[2 * (n - 1)] || points[1] != points[2 * (n - 1) + 1]) fill = 0;

  std::vector<float>& xs = pass.xs;
  std::vector<float>& ys = pass.ys;
  xs.resize(static_cast<size_t>(n));
  ys.resize(static_cast<size_t>(n));
  const bool oblique = bromlet::proj.type == bromlet::kProjOblique;
  const float lon0 = static_cast<float>(bromlet::proj.centreLon);
  bool visible = false;
  for (int k = 0; k < n; ++k) {
    float x = points[2 * k] - lonShift;
    const float y = points[2 * k + 1];
    const bool latInside = latMin <= y && y <= latMax;
    if (oblique) {
      const float r = static_cast<float>(bromlet::lonVisibleRange(y));
      if (latInside && std::fabs(x - lon0) < r) visible = true;
      if (x > lon0 + r && r < 180.0f) x = lon0 + r;
    } else if (latInside && lonMin <= x && x <= lonMax) {
      visible = true;
    }
    xs[static_cast<size_t>(k)] = x;
    ys[static_cast<size_t>(k)] = y;
  }
  // A closed land polygon around the whole map has no point inside it, yet
  // covers it.
  if (!visible &&
      !(fill && !oblique && bromlet::MyPtInPolygon(xs.data(), ys.data(), n, testLon, latMin))) {
    return;
  }
  for (int k = 0; k < n; ++k) bromlet::Project(&xs[static_cast<size_t>(k)], &ys[static_cast<size_t>(k)]);

  if (QPainter* p = pass.p) {
    if (fill) {
      p->setBrush(pass.fillPen.color());
      p->setPen(pass.fillPen);
      DrawPoly(p, nullptr, xs.data(), ys.data(), n, 0, kPolyFill);  // leaves xs, ys as they are
    }
    if (pass.outline && m > 1) {
      pass.line.resize(m);
      for (int k = 0; k < m; ++k) {
        pass.line.setPoint(k, VX.pixel(xs[static_cast<size_t>(k)]), VY.pixel(ys[static_cast<size_t>(k)]));
      }
      // Smoothed as smoothLines does, and put back without a painter state
      // per record; fills stay exact.
      p->setRenderHint(QPainter::Antialiasing);
      p->translate(0.5, 0.5);
      p->setPen(pass.linePen);
      p->setBrush(Qt::NoBrush);
      p->drawPolyline(pass.line);
      p->translate(-0.5, -0.5);
      p->setRenderHint(QPainter::Antialiasing, pass.antialiased);
    }
  }
  const float xMin = pass.xMin, xMax = pass.xMax, yMin = pass.yMin, yMax = pass.yMax;
  if (pass.ps && xMax != xMin && yMax != yMin) {
    const float fx = kCoastlineGrid / (xMax - xMin);
    const float fy = kCoastlineGrid / (yMax - yMin);
    for (int k = 0; k < n; ++k) {
      auto& x = xs[static_cast<size_t>(k)];
      auto& y = ys[static_cast<size_t>(k)];
      x = std::trunc((x - xMin) * fx);
      y = std::trunc((y - yMin) * fy);
    }
    if (fill) DrawPoly(nullptr, pass.ps, xs.data(), ys.data(), n, 0, kPolyFill);
    if (pass.outline && m > 0) DrawPoly(nullptr, pass.ps, xs.data(), ys.data(), m, 0, kPolyOutline);
  }
}

}  // namespace

void DrawWorld(QPainter* p, PostScriptStream* ps, const char* file, float lonMin, float lonMax, float latMin,
               float latMax, float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
               float yLength, float yOffset, int fill, int outline) {
  const std::shared_ptr<const MapLayerRecords> layer = file ? mapLayerRecords(file) : nullptr;
  if (!layer) return;
  if (ps) {
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s begin\n\n", file));
    ps->write(cformat("0 %d %g %g 0 %d %g %g SetupUsrSys\n", kCoastlineGrid, xLength, xOffset, kCoastlineGrid,
                      yLength, yOffset));
  }
  const auto style = static_cast<Qt::PenStyle>(mCGSCanvas.penStyle);
  WorldPass pass{.p = p,
                 .ps = ps,
                 .lonMin = lonMin,
                 .lonMax = lonMax,
                 .xMin = xMin,
                 .xMax = xMax,
                 .latMin = latMin,
                 .latMax = latMax,
                 .yMin = yMin,
                 .yMax = yMax,
                 .fill = fill,
                 .outline = outline,
                 .fillPen = QPen(currentColor, 1, style),
                 .linePen = QPen(currentColor, mCGS.lineWidth, style),
                 .antialiased = p && p->testRenderHint(QPainter::Antialiasing),
                 .xs = {},
                 .ys = {},
                 .line = {}};
  // One painter state for the whole file; every record sets its pen and brush.
  if (p) p->save();
  for (const MapLayerRecords::Record& r : layer->records) {
    const float* points = layer->points(r);
    drawRecord(pass, 0.0f, points, r.n, r.m);
    if (lonMin < 0.0f) drawRecord(pass, 360.0f, points, r.n, r.m);
  }
  if (p) p->restore();
  if (ps) {
    ps->write(userSystemLine(xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset));
    ps->write(cformat("\n%%%%PS-OBJECT: CDT=%s end\n", file));
  }
}

void DrawXMapFrame(QPainter* p, PostScriptStream*, float start, float step) {
  if (p) bromlet::drawing::DrawXMapFrame(*canvasDevice(p, nullptr), start, step);
}

void DrawYMapFrame(QPainter* p, PostScriptStream*, float start, float step) {
  if (p) bromlet::drawing::DrawYMapFrame(*canvasDevice(p, nullptr), start, step);
}

}  // namespace qel
