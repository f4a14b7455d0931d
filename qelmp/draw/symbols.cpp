#include "qelmp/draw/symbols.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

namespace {

using platform::cformat;

bool isMissing(float x, float y) { return x == bromlet::xmiss || y == bromlet::xmiss; }

// Half width in pixels of a symbol of size cm (at least 1).
int halfWidth(float size) {
  return std::max(1, static_cast<int>(std::trunc(mCGS.sizeScale * VX.pixPerPage * size * 0.5f)));
}

// Draws shape(px, py) at each point with the symbol pen and brush.
template <typename Shape>
void drawEach(QPainter* p, const float* x, const float* y, int n, float size, Shape shape) {
  if (!p || size <= 0.0f) return;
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

void DrawDots(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = halfWidth(size);
  drawEach(p, x, y, n, size, [&](int px, int py) { p->drawEllipse(QPoint(px, py), h, h); });
}

void DrawSquares(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = halfWidth(size);
  drawEach(p, x, y, n, size, [&](int px, int py) { p->drawRect(QRect(QPoint(px - h, py - h), QPoint(px + h, py + h))); });
}

void DrawDiamonds(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = halfWidth(size);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    const QPoint corners[4] = {QPoint(px, py - h), QPoint(px + h, py), QPoint(px, py + h), QPoint(px - h, py)};
    p->drawPolygon(corners, 4);
  });
}

namespace {

// Apex and base offsets of a triangle, both at least one pixel.
void triangleRows(float size, int* up, int* down) {
  const float h = VY.pixPerPage * mCGS.sizeScale * size;
  *up = std::min(-1, static_cast<int>(std::trunc(-0.6f * h)));
  *down = std::min(-1, static_cast<int>(std::trunc(-0.4f * h)));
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
  const int h = halfWidth(size);
  int up = 0, down = 0;
  triangleRows(size, &up, &down);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    const QPoint corners[4] = {QPoint(px - h, py + down), QPoint(px + h, py + down), QPoint(px, py - up),
                               QPoint(px - h, py + down)};
    p->drawPolygon(corners, 4);
  });
}

void DrawCrosses(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = halfWidth(size);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    p->drawLine(px - h, py - h, px + h, py + h);
    p->drawLine(px - h, py + h, px + h, py - h);
  });
}

void DrawPluses(QPainter* p, const float* x, const float* y, int n, float size) {
  const int h = halfWidth(size);
  drawEach(p, x, y, n, size, [&](int px, int py) {
    p->drawLine(px - h, py, px + h, py);
    p->drawLine(px, py - h, px, py + h);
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
  // The polygon is built in the size of the program's point work buffer.
  n = std::min(n, bromlet::kPointBufferPoints);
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
