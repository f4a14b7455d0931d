// Interactive zooming, point picking, polygon moving and panning.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/constants.h"
#include "bromlet/draw/drawing_support.h"
#include "bromlet/draw/interactive_session.h"
#include "bromlet/draw/raster_surface.h"
#include "bromlet/drawing_primitives.h"
#include "bromlet/drawing_state.h"
#include "bromlet/errorlog.h"
#include "bromlet/host_window.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/rounding.h"
#include "bromlet/zoom_handles.h"
#include "platform/cnumeric.h"

namespace bromlet {

namespace {

using draw::InteractiveSession;
using qel::platform::cformat;

// Passing xmiss as the first coordinate makes DrawZoomBox take the old box away and draw no new
// one. Handle mode 1 restores all eight handle squares, which also covers a box drawn in mode 0.
void eraseZoomBox() { DrawZoomBox(xmiss, 0, 0, 0, 1, 0); }

// The cursor over a handle of ZoomViewPort's rectangle.
CursorShape handleCursor(int handle) {
  switch (handle) {
    case kHandleBottomLeft:
    case kHandleTopRight: return CursorShape::SizeNESW;
    case kHandleBottomRight:
    case kHandleTopLeft: return CursorShape::SizeNWSE;
    case kHandleTop:
    case kHandleBottom: return CursorShape::SizeNS;
    case kHandleLeft:
    case kHandleRight: return CursorShape::SizeWE;
    default: return CursorShape::SizeAll;
  }
}

// The feedback of GetPoints on the drawing window: circles around the
// markers and a line through them to the mouse; erased by copying its
// bounding box back from the back buffer.
class PointFeedback {
 public:
  explicit PointFeedback(uint32_t color) : color_(color) {}

  // box_ is in window pixels while the back buffer is addressed in canvas pixels, so the scroll
  // position is added to the source corner only. Without hdcMem nothing is copied, yet the
  // feedback counts as gone.
  void erase(RasterSurface* win) {
    if (!win || !shown_) return;
    if (hdcMem) {
      win->copyFrom(*hdcMem, box_.left(), box_.top(), box_.width(), box_.height(), box_.left() + iHscrollPos,
                    box_.top() + iVscrollPos);
    }
    shown_ = false;
  }

  void draw(RasterSurface* win, const int32_t* markers, int count, QPoint mouse) {
    if (!win) return;
    // The old figure has to go before box_ is overwritten below, as box_ is the only record of
    // where it was drawn.
    erase(win);
    SelectMyPalette(win, hMYpal);
    const Pen pen = SelectMyPen(win, kPenSolid, 1, color_);
    const Brush brush = win->selectBrush(kHollowBrush);
    std::vector<QPoint> path;
    QRect box(mouse, mouse);
    for (int i = 0; i < count; ++i) {
      const QPoint m(markers[2 * i], markers[2 * i + 1]);
      win->ellipse(m.x() - 4, m.y() - 4, m.x() + 4, m.y() + 4);
      path.push_back(m);
      box = box.united(QRect(m.x() - 5, m.y() - 5, 11, 11));
    }
    path.push_back(mouse);
    win->polyline(path.data(), static_cast<int>(path.size()));
    win->selectBrush(brush);
    ResetMyPen(win, pen);
    ResetMyPalette(win);
    box_ = box.adjusted(-1, -1, 1, 1);
    shown_ = true;
    hWndClient->presentSurface();
  }

 private:
  uint32_t color_;
  QRect box_;
  bool shown_ = false;
};

}  // namespace

// The caller's four limits are the rectangle itself: a drag edits them in place, and Escape does
// not put them back. The result stays kKeyEscape unless takeDragKey stores another key. L, R, B
// and T hold the same rectangle in canvas pixels, renewed on turns with redraw set.
int ZoomViewPort(float* xmin, float* xmax, int xdec, float* ymin, float* ymax, int ydec) {
  int result = kKeyEscape;
  {
    InteractiveSession session("ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ...");
    bool redraw = true;
    bool dragging = false;
    int handle = kNoHandle;
    int L = 0, R = 0, B = 0, T = 0, lastX = 0, lastY = 0;
    while (session.running()) {
      if (redraw) {
        L = VX.pixel(*xmin);
        R = VX.pixel(*xmax);
        B = VY.pixel(*ymin);
        T = VY.pixel(*ymax);
        // A rectangle without width is widened to one pixel: with L and R both 200, R becomes 201
        // and *xmax follows it. In y the new top is B - 1, because pixel rows count downward.
        if (L == R) *xmax = VX.userAtPixelMiddle(R = L + 1);
        if (B == T) *ymax = VY.userAtPixelMiddle(T = B - 1);
        // An edge dragged past its opposite turns the pair round; limits and pixels are swapped
        // together so that L still belongs to *xmin.
        if (L > R) {
          std::swap(*xmin, *xmax);
          std::swap(L, R);
        }
        if (B < T) {
          std::swap(*ymin, *ymax);
          std::swap(B, T);
        }
        session.status1(cformat("LL: [%g/%g] - UR: [%g/%g]", roundf(*xmin, xdec), roundf(*ymin, ydec),
                                roundf(*xmax, xdec), roundf(*ymax, ydec)));
        DrawZoomBox(*xmin, *ymin, *xmax, *ymax, 1, 1);
        redraw = false;
      }
      if (session.next() != HostEvent::Other) break;
      normalisePointer();
      // The handle is picked only while no button is down, so a drag keeps its handle even when
      // the mouse runs ahead of the edge.
      if (CM_Bstatus == 0) {
        handle = zoomHandleAt(CM_Xpos + iHscrollPos, CM_Ypos + iVscrollPos, L, R, T, B);
        handle != kNoHandle ? session.capture(handleCursor(handle)) : session.release();
      }
      const DragKey key = takeDragKey(handle != kNoHandle, &result);
      if (key == DragKey::Finish) break;
      if (key == DragKey::EndDrag) dragging = false;
      if (key == DragKey::StartDrag) {
        dragging = true;
        lastX = CM_Xpos;
        lastY = CM_Ypos;
      }
      if (dragging && (CM_Bstatus & kLeftButton)) {
        // Pixels divided by pixels per user unit give user units: 30 pixels at 10 per unit move
        // the handle by 3. A zero scale counts as no movement instead of dividing by zero.
        const float dx = VX.pixPerUser != 0.0f ? (CM_Xpos - lastX) / VX.pixPerUser : 0.0f;
        const float dy = VY.pixPerUser != 0.0f ? (CM_Ypos - lastY) / VY.pixPerUser : 0.0f;
        if (dx != 0.0f || dy != 0.0f) {
          lastX = CM_Xpos;
          lastY = CM_Ypos;
          redraw = true;
          moveZoomHandle(handle, dx, dy, xmin, xmax, ymin, ymax);
        }
      }
    }
    eraseZoomBox();
  }
  return result;
}

// x0 and y0 are canvas pixels, and the loop lasts until the buttons are up. The limits are sorted
// at the end: a drag from (100, 300) to (50, 400) takes *xmin from column 50, *xmax from 100,
// *ymin from row 400 and *ymax from 300. The result is 0 when the mouse never left the start; the
// two limits of each axis are then equal.
int ZoomViewPortQuick(int x0, int y0, float* xmin, float* xmax, float* ymin, float* ymax) {
  bool moved = false;
  int lastX = x0, lastY = y0;
  {
    InteractiveSession session("Quick Zoom ...");
    *xmin = VX.user(x0);
    *ymin = VY.user(y0);
    while (session.running()) {
      if (session.next() == HostEvent::Quit) break;
      normalisePointer();
      const int x = CM_Xpos + iHscrollPos, y = CM_Ypos + iVscrollPos;
      if (x != lastX || y != lastY) {
        lastX = x;
        lastY = y;
        moved = true;
        *xmax = VX.user(x);
        *ymax = VY.user(y);
        DrawZoomBox(*xmin, *ymin, *xmax, *ymax, 0, 0);
      }
      if (CM_Bstatus == 0) break;
    }
    eraseZoomBox();
    session.status1("");
  }
  *xmin = VX.user(std::min(x0, lastX));
  *xmax = VX.user(std::max(x0, lastX));
  *ymin = VY.user(std::max(y0, lastY));
  *ymax = VY.user(std::min(y0, lastY));
  return moved ? 1 : 0;
}

// Points are kept twice under one index: user coordinates in x and y, window pixels in Vip. Enter
// or a list filled to max returns the count; Escape, Quit and a press outside the client area
// return 0, though x and y keep what was written.
int GetPoints(float* x, float* y, int max, int n, uint32_t color) {
  if (!x || !y || !Vip) return n;
  // The limit is settled first because it is the upper bound of the next clamp, which must not be
  // negative.
  max = std::clamp(max, 0, kPointBufferPoints);
  int count = std::clamp(n, 0, max);
  const int startCount = count;
  for (int i = 0; i < count; ++i) {
    Vip[2 * i] = VX.pixel(x[i]) - iHscrollPos;
    Vip[2 * i + 1] = VY.pixel(y[i]) - iVscrollPos;
  }
  PointFeedback feedback(color);
  {
    InteractiveSession session(
        "GetPoints:   L-MSE-CLICK add point,  R-MSE-CLICK delete point,  ENTER accept,  ESC abort ...");
    RasterSurface* win = InteractiveSession::windowSurface();
    bool redraw = true;
    QPoint lastMouse(CM_Xpos, CM_Ypos);
    while (session.running()) {
      const QPoint mouse(CM_Xpos, CM_Ypos);
      if (redraw) {
        if (count > 0) feedback.draw(win, Vip, count, mouse);
        session.status1(cformat("%d/%d   [%10.3f/%10.3f]", count, max, VX.user(mouse.x() + iHscrollPos),
                                VY.user(mouse.y() + iVscrollPos)));
        redraw = false;
      }
      const HostEvent event = session.next();
      if (event == HostEvent::LeftPressOutsideClient || event == HostEvent::Quit) {
        count = 0;
        break;
      }
      const QPoint now(CM_Xpos, CM_Ypos);
      const bool inside = win && now.x() >= 0 && now.y() >= 0 && now.x() < win->width() && now.y() < win->height();
      inside ? session.capture(CursorShape::Cross) : session.release();
      if (inside && now != lastMouse) redraw = true;
      lastMouse = now;
      if (KBEmpty) continue;
      int type = 0, one = 0, two = 0;
      KBGetKey(&type, &one, &two);
      // The key has left the buffer by now, so one read while a button is held is dropped.
      if (CM_Bstatus != 0) continue;
      if (type == kKeyTyped && one == kKeyEscape) {
        count = 0;
        break;
      }
      if (type == kKeyTyped && one == kKeyEnter) break;
      if (type == kLeftReleased && count < max) {
        Vip[2 * count] = now.x();
        Vip[2 * count + 1] = now.y();
        x[count] = VX.user(now.x() + iHscrollPos);
        y[count] = VY.user(now.y() + iVscrollPos);
        ++count;
        redraw = true;
        if (count >= max) break;
      } else if (type == kRightReleased && count > startCount) {
        // Deleting needs more points than were given on entry, but the one removed is the nearest
        // to the mouse, whichever that is.
        const int nearest = nearestPoint(Vip, count, now.x(), now.y());
        // Later points move down one place in x, y and Vip alike to keep them in step: with 4
        // points and nearest 1, points 2 and 3 become 1 and 2. Vip holds x and y in turn, hence
        // its step of two.
        for (int i = nearest; i + 1 < count; ++i) {
          x[i] = x[i + 1];
          y[i] = y[i + 1];
          Vip[2 * i] = Vip[2 * i + 2];
          Vip[2 * i + 1] = Vip[2 * i + 3];
        }
        --count;
        // draw is not called for an empty list, so the last circle must be taken away here.
        if (count == 0) feedback.erase(win);
        redraw = true;
      }
    }
  }
  return count;
}

// x and y are canvas pixels and stay as they are; the caller gets only the shift. Enter, Escape
// and a left release end alike, leaving the shift of the last outline drawn.
void TrackPolygon(const int* x, const int* y, int n, int* dx, int* dy) {
  *dx = *dy = 0;
  RasterSurface* win = InteractiveSession::windowSurface();
  if (!win) {
    LogLastError("ERROR: No hdc in TrackPolygon!", 0);
    return;
  }
  if (!x || !y || n < 1) return;
  InteractiveSession session("Move Polygon ...");
  session.capture(CursorShape::SizeAll);
  SetColor(0);
  const QPoint start(CM_Xpos, CM_Ypos);
  std::vector<QPoint> outline(static_cast<size_t>(n));
  QRect shown;
  while (session.running()) {
    if (!shown.isNull() && hdcMem) {
      win->copyFrom(*hdcMem, shown.left(), shown.top(), shown.width(), shown.height(), shown.left() + iHscrollPos,
                    shown.top() + iVscrollPos);
    }
    *dx = CM_Xpos - start.x();
    *dy = CM_Ypos - start.y();
    QRect box;
    for (int i = 0; i < n; ++i) {
      outline[static_cast<size_t>(i)] = QPoint(x[i] - iHscrollPos + *dx, y[i] - iVscrollPos + *dy);
      box = i == 0 ? QRect(outline[0], outline[0]) : box.united(QRect(outline[static_cast<size_t>(i)], QSize(1, 1)));
    }
    SelectMyPalette(win, hMYpal);
    const Pen pen = SelectMyPen(win, kPenDot, 1, mCGS.color);
    win->polyline(outline.data(), n);
    ResetMyPen(win, pen);
    ResetMyPalette(win);
    shown = box.adjusted(-1, -1, 1, 1);
    hWndClient->presentSurface();
    const HostEvent event = session.next();
    if (event != HostEvent::Other) {
      session.restoreStatus();
      break;
    }
    if (KBEmpty) continue;
    int type = 0, one = 0, two = 0;
    KBGetKey(&type, &one, &two);
    if (CM_Bstatus != 0) continue;
    if ((type == kKeyTyped && (one == kKeyEnter || one == kKeyEscape)) || type == kLeftReleased) break;
  }
}

// Returns how far the mouse travelled, not where the canvas ended up: 5 pixels right and 5 back
// give 10. Without a surface it returns 0.
int MoveBitMap() {
  if (!InteractiveSession::windowSurface()) {
    LogLastError("ERROR: No hdc in MoveBitMap!", 0);
    return 0;
  }
  InteractiveSession session("Move Canvas ...");
  session.capture(CursorShape::SizeAll);
  int total = 0;
  int lastX = CM_Xpos, lastY = CM_Ypos;
  while (session.running()) {
    if (session.next() == HostEvent::Quit) break;
    const int dx = CM_Xpos - lastX, dy = CM_Ypos - lastY;
    // A jump of 1000 pixels or more in x or y is skipped whole, yet the last position still
    // follows it, so the next step is measured from there.
    if ((dx != 0 || dy != 0) && std::abs(dx) < 1000 && std::abs(dy) < 1000) {
      // The scroll goes against the mouse, so the canvas follows it: position 40 and a step of 60
      // to the right give -20, held at 0. The inner max keeps clamp's upper bound from falling
      // below 0.
      hWndClient->scrollTo(ScrollBar::Horizontal, std::clamp(iHscrPos - dx, 0, std::max(0, iHscrollLim)));
      hWndClient->scrollTo(ScrollBar::Vertical, std::clamp(iVscrPos - dy, 0, std::max(0, iVscrollLim)));
      total += std::abs(dx) + std::abs(dy);
    }
    lastX = CM_Xpos;
    lastY = CM_Ypos;
    if (CM_Bstatus == 0) break;
  }
  return total;
}

}  // namespace bromlet
