// The two rectangle tools: the rubber band with eight handles and the quick
// rectangle dragged while the button is held.
#include <algorithm>
#include <utility>

#include "bromlet/axis_system.h"
#include "bromlet/constants.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/rounding.h"
#include "bromlet/zoom_handles.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/tools/handle_drag.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/tools/tool_session.h"

namespace qel {
namespace {

using bromlet::CM_Bstatus;
using bromlet::CM_Xpos;
using bromlet::CM_Ypos;

// The rectangle's pixel edges; a rectangle narrower than a pixel grows to
// two (x1 one pixel right, y1 one pixel up) and the values are ordered so
// that x0 lies left of x1 and y0 below y1.
struct PixelBox {
  // After orderedBox() left < right and top < bottom hold, with rows counted downwards.
  int left = 0, right = 0, top = 0, bottom = 0;
};

// Corrects the caller's user values together with the pixel edges, so that the numbers shown, the
// box drawn and the handle test agree.
PixelBox orderedBox(float* x0, float* x1, float* y0, float* y1) {
  PixelBox b{VX.pixel(*x0), VX.pixel(*x1), VY.pixel(*y1), VY.pixel(*y0)};
  // With both edges in column 50, right becomes 51 and *x1 the middle of that column.
  if (b.left == b.right) *x1 = VX.userAtPixelMiddle(b.right = b.left + 1);
  if (b.bottom == b.top) *y1 = VY.userAtPixelMiddle(b.top = b.bottom - 1);
  // An edge dragged across its opposite one arrives here reversed. Columns 120 and 80 become left
  // = 80 and right = 120, and *x0 and *x1 change places with them.
  if (b.left > b.right) {
    std::swap(*x0, *x1);
    std::swap(b.left, b.right);
  }
  if (b.bottom < b.top) {
    std::swap(*y0, *y1);
    std::swap(b.bottom, b.top);
  }
  return b;
}

// An axis without a scale gives a step of 0, so the edge stays put instead of being divided by
// zero.
float userStep(int pixels, const bromlet::AxisSystem& axis) {
  return axis.pixPerUser != 0.0f ? static_cast<float>(pixels) / axis.pixPerUser : 0.0f;
}

}  // namespace

// The four edges are rewritten in place during the drag and are not put back on Escape; the
// returned key tells how the zoom ended.
int ZoomViewPort(float* x0, float* x1, int xDecimals, float* y0, float* y1, int yDecimals) {
  int result = bromlet::kKeyEscape;
  ToolSession session("ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ...", kRunZoom);
  if (!session.valid()) return result;
  CM_Bstatus = 0;
  HandleDrag drag;
  bool redraw = true;
  PixelBox box;
  while (session.running()) {
    if (redraw) {
      // The box is kept beyond this block because the handle test needs the edges as last drawn,
      // also in turns without a redraw.
      box = orderedBox(x0, x1, y0, y1);
      session.showCoordinates(platform::toQString(platform::cformat(
          "LL: [%g/%g] - UR: [%g/%g]", bromlet::roundf(*x0, xDecimals), bromlet::roundf(*y0, yDecimals),
          bromlet::roundf(*x1, xDecimals), bromlet::roundf(*y1, yDecimals))));
      DrawZoomBox(session.canvas(), *x0, *y0, *x1, *y1, 1, 1);
      redraw = false;
    }
    session.processEvents();
    drag.hover(session, bromlet::zoomHandleAt(CM_Xpos, CM_Ypos, box.left, box.right, box.top, box.bottom));
    int dx = 0, dy = 0;
    if (!drag.takeKey(session, &result) || !drag.movement(&dx, &dy)) continue;
    redraw = true;
    // The moved edges may now be equal or reversed; setting redraw makes the next turn put them
    // through orderedBox() before they are shown.
    bromlet::moveZoomHandle(drag.handle(), userStep(dx, VX), userStep(dy, VY), x0, x1, y0, y1);
  }
  DrawZoomBox(session.canvas(), bromlet::xmiss, 0, 0, 0, 1, 0);
  return result;
}

// The start pixel stays fixed while lastX and lastY follow the pointer, and the ordered result is
// computed from these pixels after the session has closed. A drag from (100, 50) to (60, 90) takes
// x0 from column 60, x1 from column 100, y0 from row 90 and y1 from row 50.
int ZoomViewPortQuick(int x, int y, float* x0, float* x1, float* y0, float* y1) {
  int lastX = x, lastY = y, moved = 0;
  {
    ToolSession session("Quick Zoom ...", kRunZoom);
    *x1 = *x0 = VX.user(x);
    *y1 = *y0 = VY.user(y);
    while (session.running()) {
      session.processEvents();
      if (CM_Xpos != lastX || CM_Ypos != lastY) {
        lastX = CM_Xpos;
        lastY = CM_Ypos;
        *x1 = VX.user(lastX);
        *y1 = VY.user(lastY);
        DrawZoomBox(session.canvas(), *x0, *y0, *x1, *y1, 1, 0);
        moved = 1;
      }
      // Tested after the move, so a last movement that arrives together with the release still
      // counts.
      if (CM_Bstatus == 0) break;
    }
    // The check is needed because canvas() uses the host, and without one the loop above is merely
    // skipped.
    if (session.valid()) DrawZoomBox(session.canvas(), bromlet::xmiss, 0, 0, 0, 1, 0);
  }
  *x0 = VX.user(std::min(x, lastX));
  *x1 = VX.user(std::max(x, lastX));
  *y0 = VY.user(std::max(y, lastY));
  *y1 = VY.user(std::min(y, lastY));
  // A click without movement returns 0 with both corners on the start pixel. Once the pointer has
  // moved the result stays 1, even if it comes back.
  return moved;
}

}  // namespace qel
