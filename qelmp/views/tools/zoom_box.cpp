// The rectangle of the zoom tools with its handles.
#include <QPoint>
#include <QRect>
#include <algorithm>

#include "bromlet/constants.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/tool_overlay.h"
#include "qelmp/views/tools/interactive_tools.h"

namespace qel {
namespace {

constexpr int kSquare = 4;

}  // namespace

// Passing bromlet::xmiss as x0 erases the box: the overlay is emptied and an update requested
// before the early return.
void DrawZoomBox(RCanvas& canvas, float x0, float y0, float x1, float y1, int handleSet, int showHandles) {
  ToolOverlay& overlay = canvas.toolOverlay;
  overlay.boxShown = false;
  overlay.handles.clear();
  canvas.update();
  if (x0 == bromlet::xmiss) return;
  const int px0 = VX.pixel(x0), px1 = VX.pixel(x1), py0 = VY.pixel(y0), py1 = VY.pixel(y1);
  const int L = std::min(px0, px1), R = std::max(px0, px1), T = std::min(py0, py1), B = std::max(py0, py1);
  // A QRect built from two points includes both corners, so L = 10 and R = 20 give a width of 11.
  overlay.box = QRect(QPoint(L, T), QPoint(R, B));
  overlay.boxShown = true;
  if (!showHandles) return;
  // Half the square's size is taken off so that it sits centred: L = 10 and R = 30 give midX = 18,
  // covering columns 18 to 21.
  const int midX = (L + R - kSquare) / 2, midY = (T + B - kSquare) / 2;
  const auto square = [](int x, int y) { return QRect(x, y, kSquare, kSquare); };
  // The handles lie just outside the box, in rows T - 4 to T - 1 and B + 1 to B + 4.
  overlay.handles = {square(midX, T - kSquare), square(midX, B + 1)};
  if (handleSet != 1) return;
  for (const QRect& r : {square(L - kSquare, T - kSquare), square(R + 1, T - kSquare), square(L - kSquare, B + 1),
                         square(R + 1, B + 1), square(L - kSquare, midY), square(R + 1, midY)})
    overlay.handles.push_back(r);
}

}  // namespace qel
