// What the graphics-object commands do to the view: an object deleted,
// imported or changed is shown again, post-data objects over the data and
// pre-data ones by replotting their window.
#include <QPainter>
#include <algorithm>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/views/gobjects.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/gob_file.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"
#include "qelmp/views/window_geometry.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {

// Window numbers of zero or less, and view modes below kViewStation, mark the station map; a
// number above kMaxWindows marks nothing. Only a flag is set here, so the caller must replot for
// the change to show.
void Views::markWindowForRedraw(int window) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  if (window <= 0 || mode < kViewStation)
    model.map.redraw = 1;
  else if (window <= kMaxWindows)
    model.window(mode, window).redraw = 1;
}

void Views::showChangedObject(int window, int order) {
  if (order != 0) {
    drawWindowGObjects(&canvasPainter(), nullptr, window, 1, 1, objectScene());
    stationMap_->drawStationMap(&canvasPainter());
    host_.canvas().repaint();
    return;
  }
  // Order 0 lies beneath the data, so painting the object alone would cover the data; the whole
  // window is drawn again instead.
  markWindowForRedraw(window);
  replot(0);
}

void Views::deleteObject(int index) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return;
  // Order and parent are read now because the index no longer stands for this object once
  // deleteGObject has run.
  const int order = getGObjectProperty(table.at(index), GOPROP_ORDER);
  const int window = getGObjectProperty(table.at(index), GOPROP_PARENT);
  pushViewUndo();
  deleteGObject(&canvasPainter(), index, 1);
  showChangedObject(window, order);
  collection_.configChanged = 1;
}

int Views::importObjects(const std::string& path, int window) {
  const int count = importGObjectFile(path, window);
  if (count > 0) {
    markWindowForRedraw(window);
    replot(0);
  }
  return count;
}

int Views::exportObject(int index, const std::string& path) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return 0;
  const GObject& o = table.at(index);
  const bool map = isMapWindow(viewModel(), host_.viewMode(), getGObjectProperty(o, GOPROP_COORDS)) != 0;
  return exportGObjectFile(o, map, path);
}

// False comes back only for an index outside the table; a busy run state, a fixed object, an
// unknown part or a drag of no distance give true with nothing moved.
bool Views::dragObject(int index, int part) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return false;
  if (host_.runState() != kRunIdle) return true;
  GObject& o = table.at(index);
  if (getGObjectProperty(o, GOPROP_FIXED)) return true;
  if (part < 0 || static_cast<size_t>(part) >= o.partStart.size()) return true;
  const size_t start = static_cast<size_t>(o.partStart[static_cast<size_t>(part)]);
  // The part's size is cut to the points the outline still has from start on: with start 4, size 5
  // and 7 points, n is 3.
  const size_t n = std::min(static_cast<size_t>(o.partSize[static_cast<size_t>(part)]), o.outlineX.size() - start);
  const std::vector<int> x(o.outlineX.begin() + start, o.outlineX.begin() + start + n);
  const std::vector<int> y(o.outlineY.begin() + start, o.outlineY.begin() + start + n);
  const int order = getGObjectProperty(o, GOPROP_ORDER), parent = getGObjectProperty(o, GOPROP_PARENT);
  const int type = o.type;
  int dx = 0, dy = 0;
  movePolygonInteractive(x.data(), y.data(), static_cast<int>(n), &dx, &dy);
  if (dx == 0 && dy == 0) return true;
  // The snapshot waits until a displacement is known, so a drag that ends where it began adds no
  // undo level.
  pushViewUndo();
  if (!moveGObject(table.at(index), dx, dy, objectScene())) return true;
  if (order != 0) {
    drawAllGObjects(&canvasPainter(), nullptr, 1, 1, objectScene());
    stationMap_->drawStationMap(&canvasPainter());
  } else {
    markWindowForRedraw(parent);
    replot(0);
  }
  layoutWindowRects();
  if (type != GO_UNITARROW) collection_.configChanged = 1;
  return true;
}

int Views::deleteLayoutWindow(int n) {
  const int mode = host_.viewMode();
  // The mode is tested first because it indexes windowCounts; window numbers run from 1 to that
  // count, and others return 0 with no object touched.
  if (mode < kViewStation || n < 1 || n > viewModel().windowCounts[mode]) return 0;
  GObjectTable& table = gobjectTable();
  // Running from the last index down keeps the indices still to be visited valid when a deletion
  // shortens the table.
  for (int i = table.count() - 1; i >= 0; --i)
    if (getGObjectProperty(table.at(i), GOPROP_PARENT) == n) deleteGObject(&canvasPainter(), i, 1);
  // Objects of the later windows follow their windows down by one.
  for (int i = 0; i < table.count(); ++i) {
    // With n = 2, a parent of 3 becomes 2 and a parent of 1 stays. PARENT and COORDS are tested
    // separately because they need not name the same window.
    GObject& o = table.at(i);
    if (getGObjectProperty(o, GOPROP_PARENT) > n)
      setGObjectProperty(o, GOPROP_PARENT, getGObjectProperty(o, GOPROP_PARENT) - 1);
    if (getGObjectProperty(o, GOPROP_COORDS) > n)
      setGObjectProperty(o, GOPROP_COORDS, getGObjectProperty(o, GOPROP_COORDS) - 1);
  }
  return deleteWindow(viewModel(), mode, n);
}

}  // namespace qel
