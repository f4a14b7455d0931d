// Point symbols on the raster surface and as PostScript.
#include <algorithm>
#include <functional>

#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::DrawScope;
using draw::pagePixels;

int xPixels(double k, float size) { return pagePixels(k, size, VX); }
int yPixels(double k, float size) { return pagePixels(k, size, VY); }

// Calls figure(px, py) at the pixel of every drawable point, inside the
// drawing bracket; closed figures get a brush of the current colour when
// doFill is set and none otherwise.
void eachPoint(RasterSurface* hdc, const float* x, const float* y, int n, float size, bool closed,
               const std::function<void(int, int)>& figure) {
  if (!hdc || !x || !y || !(size > 0.0f)) return;
  const DrawScope::Fill fill = !closed ? DrawScope::Fill::None
                               : mCGS.doFill ? DrawScope::Fill::Solid
                                             : DrawScope::Fill::Hollow;
  DrawScope scope(hdc, kPenSolid, mCGS.lineWidth, fill);
  for (int i = 0; i < n; ++i) {
    if (!draw::drawable(x[i], y[i])) continue;
    figure(VX.pixel(x[i]), VY.pixel(y[i]));
  }
}

void line(RasterSurface* hdc, int x0, int y0, int x1, int y1) {
  hdc->moveTo(x0, y0);
  hdc->lineTo(x1, y1);
}

void closedShape(RasterSurface* hdc, std::initializer_list<QPoint> corners) {
  QPoint path[5];
  int n = 0;
  for (const QPoint& p : corners) path[n++] = p;
  path[n++] = path[0];
  hdc->polygon(path, n);
}

}  // namespace

void DrawDots(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int r = std::max(0, xPixels(0.51, size));
  eachPoint(hdc, x, y, n, size, true, [&](int px, int py) {
    if (r < 2) {
      line(hdc, px, py + r, px, py - r - 1);
      if (r == 1) line(hdc, px + r, py, px - r - 1, py);
    } else {
      hdc->ellipse(px - r, py - r, px + r, py + r);
    }
  });
}

void DrawSquares(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int h = std::max(1, xPixels(0.41, size));
  eachPoint(hdc, x, y, n, size, true, [&](int px, int py) {
    closedShape(hdc, {{px - h, py + h}, {px + h, py + h}, {px + h, py - h}, {px - h, py - h}});
  });
}

void DrawDiamonds(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int w = std::max(1, xPixels(0.5, size));
  const int v = yPixels(0.6, size);
  eachPoint(hdc, x, y, n, size, true, [&](int px, int py) {
    closedShape(hdc, {{px, py + v}, {px + w, py}, {px, py - v}, {px - w, py}});
  });
}

void DrawTriangles(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int w = std::max(1, xPixels(0.5, size));
  const int b = std::max(1, yPixels(0.4, size));
  const int a = std::max(1, yPixels(0.6, size));
  eachPoint(hdc, x, y, n, size, true, [&](int px, int py) {
    closedShape(hdc, {{px - w, py + b}, {px + w, py + b}, {px, py - a}});
  });
}

void DrawInvTriangles(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int w = std::max(1, xPixels(0.5, size));
  const int b = std::max(1, yPixels(0.4, size));
  const int a = std::max(1, yPixels(0.6, size));
  eachPoint(hdc, x, y, n, size, true, [&](int px, int py) {
    closedShape(hdc, {{px - w, py - b}, {px + w, py - b}, {px, py + a}});
  });
}

void DrawCrosses(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int h = std::max(1, xPixels(0.5, size));
  eachPoint(hdc, x, y, n, size, false, [&](int px, int py) {
    line(hdc, px - h + 1, py + h - 1, px + h, py - h);
    line(hdc, px + h - 1, py + h - 1, px - h, py - h);
  });
}

void DrawPluses(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  const int h = std::max(1, xPixels(0.5, size));
  eachPoint(hdc, x, y, n, size, false, [&](int px, int py) {
    line(hdc, px, py + h, px, py - h - 1);
    line(hdc, px + h, py, px - h - 1, py);
  });
}

void DrawStars(RasterSurface* hdc, const float* x, const float* y, int n, float size) {
  DrawPluses(hdc, x, y, n, size);
  DrawCrosses(hdc, x, y, n, 0.85f * size);
}

void DrawSymbols(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, int symbol,
                 float size) {
  using Draw = void (*)(RasterSurface*, const float*, const float*, int, float);
  static const Draw kSymbols[8] = {DrawDots,         DrawSquares, DrawDiamonds, DrawTriangles,
                                   DrawInvTriangles, DrawStars,   DrawCrosses,  DrawPluses};
  if (!x || !y || !(size > 0.0f)) return;
  if (hdc && symbol >= 1 && symbol <= 8) kSymbols[symbol - 1](hdc, x, y, n, size);
  if (!ps) return;
  const char* name = szPSsymbName[std::clamp(symbol, 1, 8) - 1];
  ps->lineWidth("very_thin_line");
  for (int i = 0; i < n; ++i) {
    if (!draw::drawable(x[i], y[i])) continue;
    ps->write(qel::platform::cformat("%g %g %g %s\n", x[i], y[i], size * 10.0f, name));
  }
}

}  // namespace bromlet
