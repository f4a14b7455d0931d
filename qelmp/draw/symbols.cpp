#include "qelmp/draw/symbols.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <string>

#include "bromlet/drawing/symbols.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

namespace {

using platform::cformat;
using Figure = void (*)(bromlet::drawing::Device&, const float*, const float*, int, float);

void onCanvas(Figure figure, QPainter* p, const float* x, const float* y, int n, float size) {
  if (!p) return;
  const auto dev = canvasDevice(p, nullptr);
  figure(*dev, x, y, n, size);
}

}  // namespace

void DrawDots(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawDots, p, x, y, n, size);
}
void DrawSquares(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawSquares, p, x, y, n, size);
}
void DrawDiamonds(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawDiamonds, p, x, y, n, size);
}
void DrawTriangles(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawTriangles, p, x, y, n, size);
}
void DrawInvTriangles(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawInvTriangles, p, x, y, n, size);
}
void DrawStars(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawStars, p, x, y, n, size);
}
void DrawCrosses(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawCrosses, p, x, y, n, size);
}
void DrawPluses(QPainter* p, const float* x, const float* y, int n, float size) {
  onCanvas(bromlet::drawing::DrawPluses, p, x, y, n, size);
}

void DrawSymbols(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, int kind, float size) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawSymbols(*dev, x, y, n, kind, size);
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
