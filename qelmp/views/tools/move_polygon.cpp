// Dragging the outline of a pixel polygon.
#include <QSize>
#include <Qt>
#include <vector>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/tool_overlay.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/tools/tool_session.h"

namespace qel {

using bromlet::CM_Bstatus;
using bromlet::CM_Xpos;
using bromlet::CM_Ypos;

// The offset is measured from the pointer's position at entry and written to *dx and *dy at each
// move, so they hold the latest total when the loop ends. Bad input or a missing tool host leaves
// both at 0.
void movePolygonInteractive(const int* x, const int* y, int n, int* dx, int* dy) {
  *dx = *dy = 0;
  if (!x || !y || n < 1) return;
  ToolSession session("Move Polygon ...", kRunObjectMove);
  if (!session.valid()) return;
  ToolOverlay& overlay = session.overlay();
  overlay.outlineColour = tableColour(0);
  const int startX = CM_Xpos, startY = CM_Ypos;
  const QSize size = session.canvas().size();
  int drawnX = startX, drawnY = startY;
  while (session.running()) {
    if (CM_Xpos != drawnX || CM_Ypos != drawnY) {
      drawnX = CM_Xpos;
      drawnY = CM_Ypos;
      *dx = drawnX - startX;
      *dy = drawnY - startY;
      // The outline is rebuilt from the caller's unchanged vertices plus the total offset, so
      // steps don't add up. With a start at (100, 80) and the pointer at (112, 75), the offset is
      // (12, -5) and a vertex (40, 40) is drawn at (52, 35).
      overlay.outline.clear();
      for (int i = 0; i < n; ++i) overlay.outline.emplace_back(x[i] + *dx, y[i] + *dy);
      session.updateCanvas();
    }
    session.processEvents();
    if (CM_Xpos >= 0 && CM_Ypos >= 0 && CM_Xpos < size.width() && CM_Ypos < size.height())
      session.showCursor(Qt::SizeAllCursor);
    else
      session.removeCursor();
    if (bromlet::KBEmpty) continue;
    int type = 0, one = 0, two = 0;
    bromlet::KBGetKey(&type, &one, &two);
    // The event has already left the key buffer here, so one read while CM_Bstatus is non-zero is
    // dropped and cannot end the drag.
    if (CM_Bstatus != 0) continue;
    const bool key = type == bromlet::kKeyTyped && (one == bromlet::kKeyEnter || one == bromlet::kKeyEscape);
    if (key || type == bromlet::kLeftReleased) session.finish();
  }
}

}  // namespace qel
