// Curves, polylines, polygons, arrows, boxes and the rubber-band box.
#include <QPoint>
#include <new>
#include <utility>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/raster_device.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing/primitives.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/host_window.h"
#include "bromlet/lifecycle.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::DrawScope;
using qel::platform::cformat;

// The rubber-band box shown on the drawing window, in window pixels.
struct ZoomBox {
  int left = 0, right = 0, top = 0, bottom = 0, midX = 0, midY = 0;
  bool shown = false;
};
// The one box now on the window. It outlives the calls because DrawZoomBox needs the old position
// to take the box away.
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

// Restores the four edges and the handle squares, not the area inside. The + 1 counts both end
// pixels: an edge from 10 to 20 is 11 pixels long. The squares follow the handleMode of the
// present call, not the mode the box was drawn with.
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
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawCurve(*dev, x, y, n, missing, symbol, symbolSize, widthIndex);
}

// Clips by whole points: those outside are dropped, and a segment is drawn only when both its ends
// are inside, so lines are not cut at the border. Points in, out, in, in give move, move, line;
// the second move keeps the gap open.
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
    // Scaling to 0..1 lets the limits run either way: from 10 down to 0, x = 4 gives -6 / -10 =
    // 0.6 and is kept. With equal limits the division yields infinity or NaN, which fails the test
    // below, so every point is dropped.
    const float u = (x[i] - xmin) / (xmax - xmin);
    const float v = (y[i] - ymin) / (ymax - ymin);
    const bool accepted = u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
    if (accepted) {
      Point p{x[i], y[i], previousAccepted};
      // Projected only after the test, as the limits are in unprojected coordinates.
      if (project) Project(&p.x, &p.y);
      kept.push_back(p);
    }
    previousAccepted = accepted;
  }
  if (hdc) {
    // No pen is selected here; the lines take the one current on the surface.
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
  const auto dev = drawing::rasterDevice(hdc, ps);
  drawing::DrawPoly(*dev, x, y, n, project, mode);
}

void DrawArrow(RasterSurface* hdc, float x, float y, float length, float angle) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::DrawArrow(*dev, x, y, length, angle);
}

void DrawArrows(RasterSurface* hdc, const float* x, const float* y, const float* length, const float* angle, int n) {
  const auto dev = drawing::rasterDevice(hdc, nullptr);
  drawing::DrawArrows(*dev, x, y, length, angle, n);
}

void DrawBox(RasterSurface* hdc, int left, int top, int right, int bottom) {
  if (!hdc) return;
  DrawScope scope(hdc, kPenSolid, mCGS.lineWidth);
  const QPoint path[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  hdc->polyline(path, 5);
}

// Takes the old box away first, then draws and records the new one unless x1 is xmiss. The erasing
// must come first because the new position overwrites the old in zoomBox.
void DrawZoomBox(float x1, float y1, float x2, float y2, int handleMode, int showHandles) {
  RasterSurface* win = hWndClient ? hWndClient->surface() : nullptr;
  if (!win) return;
  if (zoomBox.shown) eraseZoomBox(win, handleMode);
  if (x1 != xmiss) {
    int l = VX.pixel(x1) - iHscrollPos, r = VX.pixel(x2) - iHscrollPos;
    // Rows count downward, so the upper limit y2 gives the top. The swaps below accept limits in
    // either order, as happens during a quick zoom.
    int t = VY.pixel(y2) - iVscrollPos, b = VY.pixel(y1) - iVscrollPos;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    ZoomBox& box = zoomBox;
    // The middles are the left and top corners of 4-pixel squares, hence the - 4: edges 100 and
    // 200 give 148, a square over pixels 148 to 151.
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
  // Presented after a mere erase as well, or the old box would stay visible.
  hWndClient->presentSurface();
}

}  // namespace bromlet
