#pragma once
// Where the layout lies on the canvas: the pixel rectangle of the station
// map and of each data window of the view mode, grown by the graphics
// objects drawn beside them, and the rectangle round the whole layout.
// The canvas's hit test, printing and picture files read it; the replot and
// the layout view keep it up to date.
#include <QRect>
#include <array>

#include "qelmp/views/model/view_model.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class RCollection;
class RunStatus;

class LayoutGeometry {
 public:
  LayoutGeometry(const RunStatus& run, const RCollection& collection, ViewModel& model);

  // Recomputes the pixel rectangles of the map and the windows of the view mode.
  void layoutWindowRects();
  // The layout view's frames: every window's rectangle cleared, then the
  // frame of window n (0 the map) placed at rect.
  void clearWindowRects();
  void placeFrame(int n, const QRect& rect);
  // Pixel rectangle of data window n (0 the map); -1 the rectangle round
  // the whole layout (the whole canvas while no collection is open).
  QRect windowRect(int window) const;
  // Window under a canvas pixel: 0 the map, 1..20 a data window, -1 none.
  int windowAt(int x, int y) const;
  // A new layout placement (cm) of window n of the view mode (0: the map's
  // placement of the view mode); returns the window to be drawn again.
  [[nodiscard]] RedrawRequest setWindowPosition(int n, float xLength, float xOffset, float yLength, float yOffset);

 private:
  // The rectangles of the drawn graphics objects (grown by the margins)
  // added to the layout's and to their parent windows'.
  void addObjectRects(int growX, int growY);

  const RunStatus& run_;
  const RCollection& collection_;
  ViewModel& model_;
  // 0 the map, 1..20 the data windows.
  std::array<QRect, kMaxWindows + 1> windowRects_{};
  QRect layoutRect_;
};

}  // namespace qel
