/*
 * Computes and stores the pixel rectangles of the map, the data windows and the whole layout, and
 * answers hit tests from them. layoutWindowRects derives them from the placements in use, while
 * clearWindowRects and placeFrame let a caller set them frame by frame. Queries read whatever was
 * stored last. setWindowPosition writes only the template placements in the model and leaves the
 * stored rectangles alone.
 */
#include "qelmp/views/layout/layout_geometry.h"

#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/layout/window_rects.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {

LayoutGeometry::LayoutGeometry(const RunStatus& run, const RCollection& collection, ViewModel& model)
    : run_(run), collection_(collection), model_(model) {}

// The order matters: window and map rectangles come first, since addObjectRects extends only
// parents that already have one, and clipping to the canvas comes last.
void LayoutGeometry::layoutWindowRects() {
  const int mode = run_.viewMode();
  layoutRect_ = QRect();
  windowRects_.fill(QRect());
  // A window not laid out yet has no placement and no rectangle.
  if (mode >= kViewStation)
    for (int n = 1; n <= model_.windowCounts[mode]; ++n) {
      const WindowSettings& w = model_.window(mode, n);
      if (!(w.xLengthCm > 0.0f && w.yLengthCm > 0.0f)) continue;
      windowRects_[n] = windowPixelRect(w);
      layoutRect_ |= windowRects_[n];
    }
  const MapSettings& m = model_.map;
  if (m.xLengthCm > 0.0f && m.yLengthCm > 0.0f) windowRects_[0] = mapPixelRect(m);
  // In the SURFACE mode the map keeps its rectangle but does not count towards the layout, just as
  // windowAt skips it there.
  if (mode != kViewSurface) layoutRect_ |= windowRects_[0];
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  const float f = m.xLengthCm > 0.0f ? static_cast<float>(DfltFontSize(m.xLengthCm, m.yLengthCm)) : 0.0f;
  // Margins scale with the map's default font: at 40 pixels per cm and 12 points sx is about 16.9,
  // so the layout grows by 8 pixels on the left and right. Without a map length all margins are 0.
  const float sx = VX.pixPerPage * f * kCmPerPoint, sy = VY.pixPerPage * f * kCmPerPoint;
  addObjectRects(static_cast<int>(0.05f * sx), static_cast<int>(0.05f * sy));
  const int growX = static_cast<int>(0.5f * sx);
  const int growY = static_cast<int>(0.5f * sy);
  layoutRect_ = layoutRect_.adjusted(-growX, -growY, growX, growY).intersected(canvas);
  for (QRect& r : windowRects_) r = r.intersected(canvas);
}

void LayoutGeometry::addObjectRects(int growX, int growY) {
  // A title or legend placed outside every window belongs to the layout
  // (and to its parent window) all the same.
  const GObjectTable& table = gobjectTable();
  for (int i = 0; i < table.count(); ++i) {
    const GObject& o = table.at(i);
    // Objects with the clip property set are left out, as are those not drawn or without a saved
    // size.
    if (!o.drawn || o.savedW <= 0 || o.savedH <= 0 || getGObjectProperty(o, GOPROP_CLIP)) continue;
    const QRect r = QRect(o.savedX, o.savedY, o.savedW, o.savedH).adjusted(-growX, -growY, growX, growY);
    layoutRect_ |= r;
    const int parent = getGObjectProperty(o, GOPROP_PARENT);
    // An empty parent rectangle stays empty; otherwise an object alone would make a window without
    // placement answer the hit test.
    if (parent >= 0 && parent <= kMaxWindows && !windowRects_[static_cast<size_t>(parent)].isEmpty())
      windowRects_[static_cast<size_t>(parent)] |= r;
  }
}

// layoutRect_ keeps its last value until the next layoutWindowRects.
void LayoutGeometry::clearWindowRects() { windowRects_.fill(QRect()); }

void LayoutGeometry::placeFrame(int n, const QRect& rect) {
  if (n >= 0 && n <= kMaxWindows) windowRects_[static_cast<size_t>(n)] = rect;
}

int LayoutGeometry::windowAt(int x, int y) const {
  const int mode = run_.viewMode();
  // A later window lies over an earlier one and over the map.
  if (mode >= kViewStation)
    for (int n = model_.windowCounts[mode]; n >= 1; --n)
      if (windowRects_[n].contains(x, y)) return n;
  if (mode != kViewSurface && windowRects_[0].contains(x, y)) return 0;
  return -1;
}

QRect LayoutGeometry::windowRect(int window) const {
  // Any negative number means the whole layout. A number above kMaxWindows, or a window while no
  // collection is open, gives a null rectangle.
  if (window < 0) return collection_.isOpen ? layoutRect_ : QRect(0, 0, VX.pixExtent, VY.pixExtent);
  if (window <= kMaxWindows && collection_.isOpen) return windowRects_[window];
  return {};
}

RedrawRequest LayoutGeometry::setWindowPosition(int n, float xLength, float xOffset, float yLength, float yOffset) {
  const int mode = run_.viewMode();
  if (n == 0) {
    MapSettings& m = model_.map;
    // The map has one placement per view mode, stored one slot above the mode number.
    const int slot = mode + 1;
    m.xLengthCmByMode[slot] = xLength;
    m.xOffsetCmByMode[slot] = xOffset;
    m.yLengthCmByMode[slot] = yLength;
    m.yOffsetCmByMode[slot] = yOffset;
    return {.map = true};
  }
  // A window the mode does not have changes nothing and returns an empty request.
  if (mode < kViewStation || n < 1 || n > model_.windowCounts[mode]) return {};
  WindowSettings& w = model_.window(mode, n);
  w.templateXLengthCm = xLength;
  w.templateXOffsetCm = xOffset;
  w.templateYLengthCm = yLength;
  w.templateYOffsetCm = yOffset;
  return {.window = n};
}

}  // namespace qel
