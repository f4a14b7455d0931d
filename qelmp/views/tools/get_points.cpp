// Point entry: points added by left clicks and removed by right clicks.
#include <QPoint>
#include <QSize>
#include <Qt>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/zoom_handles.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/tool_overlay.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/tools/tool_session.h"

namespace qel {
namespace {

using bromlet::CM_Bstatus;
using bromlet::CM_Xpos;
using bromlet::CM_Ypos;

// The entered points in pixels (x and y interleaved) beside the caller's
// user coordinates.
class EnteredPoints {
 public:
  // given must not exceed max, the room in xy_. Appending a given point writes its user
  // coordinates back to the same place in x and y and adds its pixel position.
  EnteredPoints(float* x, float* y, int max, int given) : x_(x), y_(y), xy_(2 * static_cast<size_t>(max)) {
    for (int i = 0; i < given; ++i) append(VX.pixel(x[i]), VY.pixel(y[i]), x[i], y[i]);
  }
  int count() const { return count_; }
  // Does not check for room; the caller makes sure that count() is below max.
  void append(int px, int py, float u, float v) {
    xy_[2 * static_cast<size_t>(count_)] = px;
    xy_[2 * static_cast<size_t>(count_) + 1] = py;
    x_[count_] = u;
    y_[count_] = v;
    ++count_;
  }
  void removeNearest(int px, int py) {
    // Nearest is judged in pixels, as the user sees it, so the different scales of the two axes do
    // not matter. At least one point must exist.
    const int k = bromlet::nearestPoint(xy_.data(), count_, px, py);
    // Closes the gap in all three arrays, so that one index keeps naming the same point: with 4
    // points and k = 1, points 2 and 3 move to 1 and 2.
    std::copy(x_ + k + 1, x_ + count_, x_ + k);
    std::copy(y_ + k + 1, y_ + count_, y_ + k);
    std::copy(xy_.begin() + 2 * (k + 1), xy_.begin() + 2 * count_, xy_.begin() + 2 * k);
    --count_;
  }
  std::vector<QPoint> pixels() const {
    std::vector<QPoint> p;
    for (int i = 0; i < count_; ++i) p.emplace_back(xy_[2 * static_cast<size_t>(i)], xy_[2 * static_cast<size_t>(i) + 1]);
    return p;
  }

 private:
  float* x_;
  float* y_;
  std::vector<int32_t> xy_;
  int count_ = 0;
};

}  // namespace

int GetPoints(float* x, float* y, int max, int n, int colour) {
  // max is made non-negative first because std::clamp needs a lower bound not above the upper one.
  max = std::max(max, 0);
  n = std::clamp(n, 0, max);
  if (!x || !y) return 0;
  ToolSession session(
      "GetPoints:   L-MSE-CLICK add point,  R-MSE-CLICK delete point,  ENTER accept,  ESC abort ...",
      kRunPointEntry);
  if (!session.valid()) return n;
  EnteredPoints points(x, y, max, n);
  ToolOverlay& overlay = session.overlay();
  overlay.pointColour = tableColour(colour);
  const QSize size = session.canvas().size();
  bool redraw = true;
  int lastX = CM_Xpos, lastY = CM_Ypos;
  while (session.running()) {
    // Skipped with no points, which is why removing the last point clears the overlay separately
    // below.
    if (redraw && points.count() > 0) {
      overlay.points = points.pixels();
      overlay.pointer = QPoint(CM_Xpos, CM_Ypos);
      session.updateCanvas();
      session.showCoordinates(platform::toQString(platform::cformat(
          "%d/%d  [%g/%g]", points.count(), max, VX.user(CM_Xpos), VY.user(CM_Ypos))));
    }
    redraw = false;
    session.processEvents();
    const bool inside = CM_Xpos >= 0 && CM_Ypos >= 0 && CM_Xpos < size.width() && CM_Ypos < size.height();
    if (inside)
      session.showCursor(Qt::CrossCursor);
    else
      session.removeCursor();
    if (inside && (CM_Xpos != lastX || CM_Ypos != lastY)) redraw = true;
    lastX = CM_Xpos;
    lastY = CM_Ypos;
    if (bromlet::KBEmpty) continue;
    int type = 0, one = 0, two = 0;
    bromlet::KBGetKey(&type, &one, &two);
    // The entry has already been taken from the buffer, so whatever arrives while a button is down
    // is dropped. Clicks therefore act on the release.
    if (CM_Bstatus != 0) continue;
    if (type == bromlet::kKeyTyped && one == bromlet::kKeyEscape) {
      session.finish();
      // Points are added and removed directly in the caller's x and y, so after Escape the arrays
      // may have changed although the count is 0.
      return 0;
    }
    if (type == bromlet::kKeyTyped && one == bromlet::kKeyEnter) {
      session.finish();
    } else if (type == bromlet::kLeftReleased && points.count() < max) {
      points.append(CM_Xpos, CM_Ypos, VX.user(CM_Xpos), VY.user(CM_Ypos));
      redraw = true;
      // The point that fills the arrays ends the tool without Enter.
      if (points.count() >= max) session.finish();
    } else if (type == bromlet::kRightReleased && points.count() > n) {
      // Only the number of points is kept from falling below n. The nearest one is removed, and
      // that can be one of the given points.
      points.removeNearest(CM_Xpos, CM_Ypos);
      if (points.count() == 0) {
        overlay.points.clear();
        session.updateCanvas();
      }
      redraw = true;
    }
  }
  return points.count();
}

}  // namespace qel
