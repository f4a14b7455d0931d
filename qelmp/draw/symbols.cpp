#include "qelmp/draw/symbols.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

namespace {

using platform::cformat;

bool isMissing(float x, float y) { return x == bromlet::xmiss || y == bromlet::xmiss; }

// A whole number of pixels, 0 for a size that is not a number or below zero.
// Symbols are far smaller than the bound, which keeps the corners computed
// from it inside int.
int pixelCount(float pixels) {
  return pixels > 0.0f ? static_cast<int>(std::min(pixels, 1.0e6f)) : 0;
}

// Half width in pixels of a symbol of size cm (at least 1).
int halfWidth(float size) {
  return std::max(1, pixelCount(std::trunc(mCGS.sizeScale * VX.pixPerPage * size * 0.5f)));
}

// Draws shape(px, py) at each point with the symbol pen and brush.
template <typename Shape>
void drawEach(QPainter* p, const float* x, const float* y, int n, float size, Shape shape) {
  if (!p || !(size > 0.0f)) return;
  p->save();
  p->setPen(QPen(currentColor, mCGS.lineWidth, Qt::SolidLine));
  if (mCGS.doFill) {
    p->setBrush(currentColor);
  } else {
    p->setBrush(Qt::NoBrush);
  }
  for (int i = 0; i < n; ++i) {
    if (isMissing(x[i], y[i])) continue;
    shape(VX.pixel(x[i]), VY.pixel(y[i]));
  }
  p->restore();
}

}  // namespace

namespace {

// A pixel extent trunc(factor * size * scale), at least 1.
int atLeastOne(float factor, float size, float pixelsPerCm) {
  return std::max(1, pixelCount(std::trunc(factor * size * mCGS.sizeScale * pixelsPerCm)));
}

// The pixels of a line from a to b, b itself left out.
void drawOpenLine(QPainter* p, QPoint a, QPoint b) {
  const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  if (steps == 0) return;
  const QPoint last(a.x() + (b.x() - a.x()) * (steps - 1) / steps, a.y() + (b.y() - a.y()) * (steps - 1) / steps);
  p->drawLine(a, last);
}

}  // namespace

void DrawDots(QPainter* p, const float* x, const float* y, int n, float size) {
  const int r = pixelCount(bromlet::roundf(0.42f * size * mCGS.sizeScale * VX.pixPerPage, 0));
  drawEach(p, x, y, n, size, [&](int px, int py) {
    if (r >= 2) {
      p->drawEllipse(QRect(px - r, py - r, 2 * r, 2 * r));
    } else if (r == 1) {
      p->drawLine(px, py + 1, px, py - 1);
      p->drawLine(px + 1, py, px - 1, py);
    } else {
      p->drawPoint(px, py);
    }
  });
}

void DrawSquares(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = atLeastOne(0.41f, size, VX.pixPerPage);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    const QPoint corners[5] = {{px - h, py + h}, {px + h, py + h}, {px + h, py - h}, {px - h, py - h}, {px - h, py + h}};
    p->drawPolygon(corners, 5);
  });
}

void DrawDiamonds(QPainter* p, const float* x, const float* y, int n, float size) {
  const int hx = atLeastOne(0.5f, size, VX.pixPerPage);
  const int hy = -pixelCount(std::trunc(0.6f * size * mCGS.sizeScale * VY.pixPerPage));
  drawEach(p, x, y, n, size, [&](int px, int py) {
    const QPoint corners[5] = {{px, py - hy}, {px + hx, py}, {px, py + hy}, {px - hx, py}, {px, py - hy}};
    p->drawPolygon(corners, 5);
  });
}

namespace {

// Apex and base offsets of a triangle, both at least one pixel.
void triangleRows(float size, int* up, int* down) {
  const float h = VY.pixPerPage * mCGS.sizeScale * size;
  *up = -std::max(1, pixelCount(std::trunc(0.6f * h)));
  *down = -std::max(1, pixelCount(std::trunc(0.4f * h)));
}

}  // namespace

void DrawTriangles(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = halfWidth(size);
  int up = 0, down = 0;
  triangleRows(size, &up, &down);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    const QPoint corners[4] = {QPoint(px - h, py - down), QPoint(px + h, py - down), QPoint(px, py + up),
                               QPoint(px - h, py - down)};
    p->drawPolygon(corners, 4);
  });
}

void DrawInvTriangles(QPainter* p, const float* x, const float* y, int n, float size) {
  const int hx = atLeastOne(0.5f, size, VX.pixPerPage);
  const int down = atLeastOne(0.6f, size, VY.pixPerPage);
  const int up = atLeastOne(0.4f, size, VY.pixPerPage);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    const QPoint corners[4] = {{px - hx, py - up}, {px + hx, py - up}, {px, py + down}, {px - hx, py - up}};
    p->drawPolygon(corners, 4);
  });
}

void DrawCrosses(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = atLeastOne(0.5f, size, VX.pixPerPage);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    drawOpenLine(p, {px - h + 1, py + h - 1}, {px + h, py - h});
    drawOpenLine(p, {px + h - 1, py + h - 1}, {px - h, py - h});
  });
}

void DrawPluses(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = atLeastOne(0.5f, size, VX.pixPerPage);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    drawOpenLine(p, {px, py + h}, {px, py - h - 1});
    drawOpenLine(p, {px + h, py}, {px - h - 1, py});
  });
}

void DrawStars(QPainter* p, const float* x, const float* y, int n, float size) {
  DrawCrosses(p, x, y, n, size);
  DrawPluses(p, x, y, n, size);
}

void DrawSymbols(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, int kind, float size) {
  if (size <= 0.0f) return;
  using Drawer = void (*)(QPainter*, const float*, const float*, int, float);
  static const Drawer kDrawers[8] = {DrawDots,         DrawSquares, DrawDiamonds, DrawTriangles,
                                     DrawInvTriangles, DrawStars,   DrawCrosses,  DrawPluses};
  if (p && kind >= 1 && kind <= 8) kDrawers[kind - 1](p, x, y, n, size);
  if (!ps) return;
  const int k = std::clamp(kind, 1, 8);
  ps->write("very_thin_line\n");
  for (int i = 0; i < n; ++i) {
    if (isMissing(x[i], y[i])) continue;
    ps->write(cformat("%g %g %g %s\n", x[i], y[i], 10.0f * size, bromlet::szPSsymbName[k - 1]));
  }
}

void DrawPoly(QPainter* p, PostScriptStream* ps, float* x, float* y, int n, int project, int mode) {
  // The whole path is drawn: symbol-set lines and clicked polygons are
  // longer than the program's point work buffer.
  if (n <= 0) return;
  if (project) {
    for (int i = 0; i < n; ++i) bromlet::Project(&x[i], &y[i]);
  }
  const bool fill = (mode & kPolyFill) != 0;
  const bool outline = (mode & kPolyOutline) != 0;
  if (p && (fill || outline)) {
    // Far-off points are held where the painter's integer geometry is safe.
    constexpr int kFar = 32760;
    QPolygon polygon(n);
    for (int i = 0; i < n; ++i) {
      polygon.setPoint(i, std::clamp(VX.pixel(x[i]), -kFar, kFar), std::clamp(VY.pixel(y[i]), -kFar, kFar));
    }
    // Pen and brush are the caller's.
    if (fill) p->drawPolygon(polygon, Qt::OddEvenFill);
    if (outline) p->drawPolyline(polygon);
  }
  if (!ps) return;
  std::string path = cformat("\nnp\n%g %g M\n", x[0], y[0]);
  for (int i = 1; i < n; ++i) {
    const float dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
    if (dx != 0.0f || dy != 0.0f) path += cformat("%g %g R\n", dx, dy);
  }
  if (fill) path += "Fill\n";
  if (outline) path += "stroke\n";
  ps->write(path);
}

}  // namespace qel
