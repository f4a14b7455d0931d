/*
 * Carries out the delete, import, export and drag of graphics objects and shows the result. A
 * deletion or drag follows one path: the index is checked against the shared object table, a
 * view-undo snapshot is pushed, the object is changed, and then either the objects are drawn again
 * over the canvas or a redraw request goes to the views through replot_. While an instance lives
 * it is also the registered object screen, and the table asks it for reference sizes through a
 * callback.
 */
#include "qelmp/views/objects/object_commands.h"

#include <QPainter>
#include <algorithm>
#include <utility>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/views/model/gobject_table_screen.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/objects/gob_file.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/objects/object_window.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {

ObjectCommands::ObjectCommands(ViewHost& host, RunStatus& run, ViewModel& model, LayoutGeometry& geometry,
                               const PageOrigin& origin, Replot replot)
    : host_(host),
      run_(run),
      model_(model),
      geometry_(geometry),
      origin_(origin),
      replot_(std::move(replot)) {
  // The callback reads the view mode when the table calls it, so sizes follow the mode of that
  // moment. It holds this, which is why the destructor has to clear it.
  gobjectTable().setReferenceOf([this](int parentWin, int coordsWin) {
    return gobjectReference(model_, run_.viewMode(), parentWin, coordsWin);
  });
  setGObjectScreen(this);
}

ObjectCommands::~ObjectCommands() {
  // Both registrations refer to this object; left in place they could be called after it is gone.
  setGObjectScreen(nullptr);
  gobjectTable().setReferenceOf(nullptr);
}

QPainter* ObjectCommands::objectPainter() { return host_.canvas().painter; }

GObjectScene ObjectCommands::objectScene() const {
  return GObjectScene{model_, run_.viewMode(), host_.drawingForOutput(),
                      [this](const std::string& name) { return host_.paletteFilePath(name); }, origin_.x, origin_.y};
}

RedrawRequest ObjectCommands::changeOf(int window) const {
  if (window <= 0 || run_.viewMode() < kViewStation) return {.map = true, .keepCurrentStation = true};
  return {.window = window, .keepCurrentStation = true};
}

void ObjectCommands::showChangedObject(int window, int order) {
  // Post-data objects lie on top of the plotted data, so they can be drawn again without
  // replotting the window. The canvas is repainted here because no redraw request is sent.
  if (order != 0) {
    drawWindowGObjects(objectPainter(), nullptr, window, 1, 1, objectScene());
    replot_.redrawMap();
    host_.canvas().repaint();
    return;
  }
  replot_.redraw(changeOf(window));
}

void ObjectCommands::deleteObject(int index) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return;
  // Order and parent are read before the deletion, because afterwards the index no longer stands
  // for this object.
  const int order = getGObjectProperty(table.at(index), GOPROP_ORDER);
  const int window = getGObjectProperty(table.at(index), GOPROP_PARENT);
  replot_.pushViewUndo();
  deleteGObject(objectPainter(), index, 1);
  showChangedObject(window, order);
  model_.configChange = ConfigChange::Unsaved;
}

int ObjectCommands::importObjects(const std::string& path, int window) {
  const int count = importGObjectFile(path, window);
  if (count > 0) replot_.redraw(changeOf(window));
  return count;
}

int ObjectCommands::exportObject(int index, const std::string& path) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return 0;
  const GObject& o = table.at(index);
  // The map flag follows the coordinate window, not the parent, as that window decides what the
  // positions mean.
  const bool map = isMapWindow(model_, run_.viewMode(), getGObjectProperty(o, GOPROP_COORDS)) != 0;
  return exportGObjectFile(o, map, path);
}

bool ObjectCommands::dragObject(int index, int part) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return false;
  if (run_.runState() != kRunIdle) return true;
  GObject& o = table.at(index);
  if (getGObjectProperty(o, GOPROP_FIXED)) return true;
  if (part < 0 || static_cast<size_t>(part) >= o.partStart.size()) return true;
  const size_t start = static_cast<size_t>(o.partStart[static_cast<size_t>(part)]);
  // Keeps the part inside the stored outline: with 10 outline points, start 6 and size 5, only 4
  // points are taken.
  const size_t n = std::min(static_cast<size_t>(o.partSize[static_cast<size_t>(part)]), o.outlineX.size() - start);
  const std::vector<int> x(o.outlineX.begin() + start, o.outlineX.begin() + start + n);
  const std::vector<int> y(o.outlineY.begin() + start, o.outlineY.begin() + start + n);
  const int order = getGObjectProperty(o, GOPROP_ORDER), parent = getGObjectProperty(o, GOPROP_PARENT);
  const int type = o.type;
  int dx = 0, dy = 0;
  movePolygonInteractive(x.data(), y.data(), static_cast<int>(n), &dx, &dy);
  // A press without movement changes nothing, so no snapshot is pushed for it.
  if (dx == 0 && dy == 0) return true;
  replot_.pushViewUndo();
  if (!moveGObject(table.at(index), dx, dy, objectScene())) return true;
  if (order != 0) {
    drawAllGObjects(objectPainter(), nullptr, 1, 1, objectScene());
    replot_.redrawMap();
  } else {
    replot_.redraw(changeOf(parent));
  }
  geometry_.layoutWindowRects();
  if (type != GO_UNITARROW) model_.configChange = ConfigChange::Unsaved;
  return true;
}

}  // namespace qel
