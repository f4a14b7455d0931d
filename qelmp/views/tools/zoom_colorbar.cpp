// The range dragged along a window's colour bar.
#include <cmath>
#include <utility>

#include "bromlet/colormap.h"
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

using bromlet::CM_Xpos;
using bromlet::CM_Ypos;
using bromlet::Vcmap;

// The range is dragged in y user units and converted back to values at each redraw, so *zMin and
// *zMax follow the drag and are not put back on Escape. The result stays kKeyEscape unless
// takeKey() stores another key.
int ZoomColorBar(float* zMin, float* zMax, int decimals) {
  int result = bromlet::kKeyEscape;
  // Values per y user unit; a colour map or viewport without extent has no
  // ends to drag.
  const float scale = (Vcmap.zMax - Vcmap.zMin) / (VY.umax - VY.umin);
  if (scale == 0.0f || !std::isfinite(scale)) return result;
  ToolSession session("Z-ZOOM:   L-MSE drag,  ENTER accept,  ESC abort ...", kRunColourZoom);
  if (!session.valid()) return result;
  int left = 0, right = 0;
  bromlet::colorBarDragBand(&left, &right);
  const float xLeft = VX.userAtPixelMiddle(left), xRight = VX.userAtPixelMiddle(right);
  // With a colour map from 10 to 30 and y from 0 to 1, scale is 20, and a *zMin of 15 lands at y =
  // 0.25.
  float yLow = (*zMin - Vcmap.zMin) / scale + VY.umin;
  float yHigh = (*zMax - Vcmap.zMin) / scale + VY.umin;
  HandleDrag drag;
  // The first turn has to draw, because it sets the rows that the handle test below needs.
  bool redraw = true;
  int lowRow = 0, highRow = 0;
  while (session.running()) {
    if (redraw) {
      lowRow = VY.pixel(yLow);
      highRow = VY.pixel(yHigh);
      // An empty range is opened by one row: with both ends in row 200, highRow becomes 199 and
      // yHigh the middle of that row. The argument's assignment takes effect before the call.
      if (lowRow == highRow) yHigh = VY.userAtPixelMiddle(highRow = lowRow - 1);
      // Rows count downwards, so a low end with the smaller row has been dragged past the high
      // end. After the swap lowRow is always the larger.
      if (lowRow < highRow) {
        std::swap(yLow, yHigh);
        std::swap(lowRow, highRow);
      }
      *zMin = (yLow - VY.umin) * scale + Vcmap.zMin;
      *zMax = (yHigh - VY.umin) * scale + Vcmap.zMin;
      session.showCoordinates(platform::toQString(platform::cformat(
          "Z-Range: [%g - %g]", bromlet::roundf(*zMin, decimals), bromlet::roundf(*zMax, decimals))));
      DrawZoomBox(session.canvas(), xLeft, yLow, xRight, yHigh, 2, 1);
      redraw = false;
    }
    session.processEvents();
    drag.hover(session, bromlet::colorBarHandleAt(CM_Xpos, CM_Ypos, left, right, highRow, lowRow));
    int dx = 0, dRows = 0;
    // takeKey() comes first and a false result skips movement(). Sideways movement is ignored,
    // since only rows change the range.
    if (!drag.takeKey(session, &result) || !drag.movement(&dx, &dRows) || dRows == 0) continue;
    const float dy = static_cast<float>(dRows) / VY.pixPerUser;
    redraw = true;
    // Dragging inside shifts both ends by the same dy, which keeps the height of the range.
    if (drag.handle() == bromlet::kHandleTop || drag.handle() == bromlet::kHandleInside) yHigh += dy;
    if (drag.handle() == bromlet::kHandleBottom || drag.handle() == bromlet::kHandleInside) yLow += dy;
  }
  DrawZoomBox(session.canvas(), bromlet::xmiss, 0, 0, 0, 2, 0);
  return result;
}

}  // namespace qel
