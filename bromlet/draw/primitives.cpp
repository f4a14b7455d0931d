// Curves, polylines, polygons, arrows, boxes and the rubber-band box.
#include <cmath>
#include <new>
#include <vector>

#include "bromlet/draw/drawing_support.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/host_window.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::DrawScope;
using qel::platform::cformat;

// The PostScript line width of an index; indices outside 0..5 draw one
// pixel, as PixelLineWidth's page width of 0.05 is nearest the medium line.
const char* psLineWidth(int index) { return index >= 0 && index <= 5 ? szPSlWidth[index] : szPSlWidth[2]; }

// The rubber-band box shown on the drawing window, in window pixels.
struct ZoomBox {
  int left = 0, right = 0, top = 0, bottom = 0, midX = 0, midY = 0;
  bool shown = false;
};
ZoomBox zoomBox;

// The 4 x 4 handle squares of a box: two in the middles of the top and
// bottom edges, with handle mode 1 six more at the corners and the sides.
std::vector<QPoint> handleCorners(const ZoomBox& b, int handleMode) {
  std::vector<QPoint> corners = {{b.midX, b.top - 4}, {b.midX, b.bottom}};
  if (handleMode == 1) {
    corners.insert(corners.end(), {{b.left - 4, b.top - 4},
                                   {b.right, b.top - 4},
                                   {b.left - 4, b.bottom},
                                   {b.right, b.bottom},
                                   {b.left - 4, b.midY},
                                   {b.right, b.midY}});
  }
  return corners;
}

void eraseZoomBox(RasterSurface* win, int handleMode) {
  const ZoomBox& b = zoomBox;
  auto restore = [&](int x, int y, int w, int h) {
    if (hdcMem) win->copyFrom(*hdcMem, x, y, w, h, x + iHscrollPos, y + iVscrollPos);
  };
  restore(b.left, b.top, b.right - b.left + 1, 1);
  restore(b.left, b.bottom, b.right - b.left + 1, 1);
  restore(b.left, b.top, 1, b.bottom - b.top + 1);
  restore(b.right, b.top, 1, b.bottom - b.top + 1);
  for (const QPoint& c : handleCorners(b, handleMode)) restore(c.x(), c.y(), 4, 4);
  zoomBox.shown = false;
}

}  // namespace

void DrawCurve(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, float missing,
               int symbol, float symbolSize, int widthIndex) {
  if (!x || !y) return;
  if (widthIndex >= 0 && n >= 2) {
    float pageWidth = 0;
    const int width = PixelLineWidth(widthIndex, &pageWidth);
    if (hdc) SelectMyPalette(hdc, hMYpal);
    const Pen pen = SelectMyPen(hdc, kPenSolid, width, mCGS.color);
    if (ps) {
      ps->lineWidth(psLineWidth(widthIndex));
      ps->write("np\n");
    }
    bool first = true;
    for (int i = 0; i < n; ++i) {
      if (!draw::drawable(x[i], y[i], missing)) continue;
      if (hdc) {
        const QPoint p = draw::pixelOf(x[i], y[i]);
        first ? hdc->moveTo(p.x(), p.y()) : hdc->lineTo(p.x(), p.y());
      }
      if (ps) ps->write(cformat(first ? "%g %g M\n" : "%g %g L\n", x[i], y[i]));
      first = false;
    }
    ResetMyPen(hdc, pen);
    ResetMyPalette(hdc);
    if (ps) ps->write("stroke\n");
  }
  if (symbol >= 1 && symbol <= 8 && symbolSize > 0.0f) DrawSymbols(hdc, ps, x, y, n, symbol, symbolSize / 10.0f);
}

void DrawClippedPolyline(RasterSurface* hdc, PostScriptFile* ps, const float* x, const float* y, int n, float xmin,
                         float xmax, float ymin, float ymax, int project) {
  if (!x || !y || n < 1) return;
  struct Point {
    float x, y;
    bool connect;
  };
  std::vector<Point> kept;
  try {
    kept.reserve(static_cast<size_t>(n) + 100);
  } catch (const std::bad_alloc&) {
    return;
  }
  bool previousAccepted = false;
  for (int i = 0; i < n; ++i) {
    const float u = (x[i] - xmin) / (xmax - xmin);
    const float v = (y[i] - ymin) / (ymax - ymin);
    const bool accepted = u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
    if (accepted) {
      Point p{x[i], y[i], previousAccepted};
      if (project) Project(&p.x, &p.y);
      kept.push_back(p);
    }
    previousAccepted = accepted;
  }
  if (hdc) {
    for (const Point& p : kept) {
      const QPoint q = draw::pixelOf(p.x, p.y);
      p.connect ? hdc->lineTo(q.x(), q.y()) : hdc->moveTo(q.x(), q.y());
    }
  }
  if (ps) {
    ps->write("np\n");
    for (const Point& p : kept) ps->write(cformat("%g %g %s\n", p.x, p.y, p.connect ? "L" : "M"));
    ps->write("stroke\n");
  }
}

void DrawPoly(RasterSurface* hdc, PostScriptFile* ps, float* x, float* y, int n, int project, int mode) {
  if (!x || !y || n < 1) return;
  n = std::min(n, kPointBufferPoints);
  if (project) {
    for (int i = 0; i < n; ++i) Project(&x[i], &y[i]);
  }
  if (hdc && Vip) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      if (!draw::drawable(x[i], y[i])) continue;
      Vip[2 * m] = VX.pixel(x[i]);
      Vip[2 * m + 1] = VY.pixel(y[i]);
      ++m;
    }
    std::vector<QPoint> points(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) points[static_cast<size_t>(i)] = QPoint(Vip[2 * i], Vip[2 * i + 1]);
    if (mode & 2) hdc->polygon(points.data(), m);
    if (mode & 1) hdc->polyline(points.data(), m);
  }
  if (ps) {
    int last = -1;
    for (int i = 0; i < n; ++i) {
      if (!draw::drawable(x[i], y[i])) continue;
      if (last < 0) {
        ps->write(cformat("\nnp\n%g %g M\n", x[i], y[i]));
      } else {
        const float dx = x[i] - x[last], dy = y[i] - y[last];
        if (dx != 0.0f || dy != 0.0f) ps->write(cformat("%g %g R\n", dx, dy));
      }
      last = i;
    }
    if (last < 0) return;
    if (mode & 2) ps->write("Fill\n");
    if (mode & 1) ps->write("stroke\n");
  }
}

void DrawArrow(RasterSurface* hdc, float x, float y, float length, float angle) {
  if (!hdc) return;
  const double a = angle * M_PI / 180.0;
  const double h = 0.5 * mCGS.sizeScale * length;
  const double dx = std::cos(a) * VX.userPerPage * h;
  const double dy = std::sin(a) * VY.userPerPage * h;
  const double e = -0.2 * h * VX.userPerPage * std::sin(a);
  const double f = 0.2 * h * VY.userPerPage * std::cos(a);
  const QPoint tail = draw::pixelOf(static_cast<float>(x - dx), static_cast<float>(y - dy));
  const QPoint tip = draw::pixelOf(static_cast<float>(x + dx), static_cast<float>(y + dy));
  const QPoint barb1 = draw::pixelOf(static_cast<float>(x + 0.2 * dx - e), static_cast<float>(y + 0.2 * dy - f));
  const QPoint barb2 = draw::pixelOf(static_cast<float>(x + 0.2 * dx + e), static_cast<float>(y + 0.2 * dy + f));
  hdc->moveTo(tail.x(), tail.y());
  hdc->lineTo(tip.x(), tip.y());
  hdc->moveTo(tip.x(), tip.y());
  hdc->lineTo(barb1.x(), barb1.y());
  hdc->moveTo(tip.x(), tip.y());
  hdc->lineTo(barb2.x(), barb2.y());
}

void DrawArrows(RasterSurface* hdc, const float* x, const float* y, const float* length, const float* angle, int n) {
  if (!hdc || !x || !y || !length || !angle) return;
  DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
  for (int i = 0; i < n; ++i) {
    if (std::fabs(length[i]) > 0.05f && draw::drawable(x[i], y[i])) DrawArrow(hdc, x[i], y[i], length[i], angle[i]);
  }
}

void DrawBox(RasterSurface* hdc, int left, int top, int right, int bottom) {
  if (!hdc) return;
  DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
  const QPoint path[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  hdc->polyline(path, 5);
}

void DrawZoomBox(float x1, float y1, float x2, float y2, int handleMode, int showHandles) {
  RasterSurface* win = hWndClient ? hWndClient->surface() : nullptr;
  if (!win) return;
  if (zoomBox.shown) eraseZoomBox(win, handleMode);
  if (x1 != xmiss) {
    int l = VX.pixel(x1) - iHscrollPos, r = VX.pixel(x2) - iHscrollPos;
    int t = VY.pixel(y2) - iVscrollPos, b = VY.pixel(y1) - iVscrollPos;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    ZoomBox& box = zoomBox;
    box = ZoomBox{l, r, t, b, (l + r - 4) / 2, (t + b - 4) / 2, false};
    const Pen pen = SelectMyPen(win, kPenSolid, 1, rgbColor(255, 0, 0));
    const QPoint path[5] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    win->polyline(path, 5);
    ResetMyPen(win, pen);
    if (showHandles) {
      for (const QPoint& c : handleCorners(box, handleMode)) {
        win->fillRect(c.x(), c.y(), c.x() + 4, c.y() + 4, Brush{rgbColor(255, 0, 0), false});
      }
    }
    box.shown = true;
  }
  hWndClient->presentSurface();
}

}  // namespace bromlet
