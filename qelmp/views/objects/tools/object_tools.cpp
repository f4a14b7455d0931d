/*
 * Runs the interactive tools that add graphics objects and the dialogs that edit them. An adding
 * tool sets the run state, selects the window's coordinates, takes its points from the mouse or a
 * dialog, creates the object in the shared table and opens its property dialog. An accepted object
 * is drawn; a cancelled one is removed by forget together with the tool's undo snapshot. Tools and
 * dialogs exchange data through the global DlgParamBlock, so its fields have to be set just before
 * a dialog runs and read right after it.
 */
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/objects/tools/object_tools.h"
#include "qelmp/widgets/params/dlgparamblock.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <tuple>
#include <variant>
#include <vector>

#include "bromlet/projection.h"
#include "platform/prompter.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/dialogs/gopannotationdlg.h"
#include "qelmp/views/objects/dialogs/goplegenddlg.h"
#include "qelmp/views/objects/dialogs/goppathdlg.h"
#include "qelmp/views/objects/dialogs/gopsymboldlg.h"
#include "qelmp/views/objects/dialogs/gopsymbolsetdlg.h"
#include "qelmp/views/objects/dialogs/gopuarrowdlg.h"
#include "qelmp/views/objects/dialogs/selsymbsetdlg.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {
namespace {

constexpr int kMaxClicks = 5000;
constexpr int kSymbolSetCapacity = 20000;
constexpr int kEllipsePoints = 50;
constexpr int kPointColour = 12;
constexpr float kNudge = 0.0001f;

// The run state of a tool while it runs, put back on every exit.
class ToolRunState {
 public:
  explicit ToolRunState(const ObjectTools::Context& c) : set_(c.setRunState), saved_(c.runState()) {
    // The state found is saved before this line changes it, so the destructor brings back that
    // state and not simply idle.
    set_(kRunLongOperation);
  }
  ~ToolRunState() { set_(saved_); }
  ToolRunState(const ToolRunState&) = delete;
  ToolRunState& operator=(const ToolRunState&) = delete;

 private:
  std::function<void(int)> set_;
  int saved_;
};

template <typename Dialog>
int runPropertyDialog(QWidget* parent) {
  Dialog dialog(parent);
  platform::prompter().runDialog(dialog);
  return DlgParamBlock.result;
}

void* bodyOf(GObject& o) {
  // The dialog gets a bare address without a type, so editGObjectDialog must open the dialog that
  // matches the body.
  return std::visit([](auto& body) -> void* { return &body; }, o.body);
}

// Decimals of a window axis variable for the rubber band's readout.
int axisDecimals(const ViewModel& model, const VariableSet& variables, int viewMode, int window, bool xAxis) {
  if (window == 0)
    return variables.vars[static_cast<size_t>(xAxis ? variables.lonVar : variables.latVar)].decimals;
  if (window < 1 || viewMode < kViewStation) return 2;
  const WindowSettings& w = model.window(viewMode, window);
  int var = std::abs(xAxis ? w.xVar : w.yVar);
  // On surfaces the axis number is a slot in isoVars. A slot past the end falls back to variable
  // 0, while a variable out of range gets 2 decimals below.
  if (viewMode == kViewSurface)
    var = var < kIsoSurfaceSlots ? variables.isoVars[static_cast<size_t>(var)].variable : 0;
  return var >= 0 && var < kVariableSlots ? variables.vars[static_cast<size_t>(var)].decimals : 2;
}

}  // namespace

int editGObjectDialog(GObject& o, int index, QWidget* parent, const std::string& palettePath) {
  // Cleared first, so that a type without a dialog returns 0, which the callers take as not
  // accepted.
  DlgParamBlock.result = 0;
  DlgParamBlock.index = index;
  DlgParamBlock.ptr1 = bodyOf(o);
  DlgParamBlock.setText2(palettePath);
  switch (o.type) {
    case GO_ANNOTATION: return runPropertyDialog<gopannotationDlg>(parent);
    case GO_SYMBOL: return runPropertyDialog<gopsymbolDlg>(parent);
    case GO_LINE:
    case GO_POLYLINE:
    case GO_POLYGON: return runPropertyDialog<goppathDlg>(parent);
    case GO_SYMBOLSET: return runPropertyDialog<gopsymbolsetDlg>(parent);
    case GO_LEGENDSET: return runPropertyDialog<goplegendDlg>(parent);
    case GO_UNITARROW: return runPropertyDialog<gopuarrowDlg>(parent);
    default: return DlgParamBlock.result;
  }
}

int ObjectTools::runObjectDialog(int index) {
  GObject& o = gobjectTable().at(index);
  const std::string palette = c_.palettePath(gobjectPaletteName(o, c_.model, c_.viewMode));
  return editGObjectDialog(o, index, c_.parent, palette);
}

// A cancelled tool leaves no object and no snapshot of its own.
void ObjectTools::forget(int index) {
  deleteGObject(c_.objects.objectPainter(), index, 0);
  c_.undo.pop(0);
}

void ObjectTools::toWindowPositions(int window, float* x, float* y, int n) const {
  if (!isMapWindow(c_.model, c_.viewMode, window)) return;
  // Points picked on a map are in projected coordinates; UnProject changes each pair in place to
  // longitude and latitude, the form in which map objects keep their positions.
  for (int i = 0; i < n; ++i) bromlet::UnProject(&x[i], &y[i]);
}

void ObjectTools::keepIfAccepted(int index, int window) {
  const bool accepted = runObjectDialog(index) == 1;
  const GObject& o = gobjectTable().at(index);
  // An annotation with an empty text counts as cancelled even if the dialog was accepted.
  if (!accepted || (o.type == GO_ANNOTATION && std::get<GOAnnotation>(o.body).Text[0] == '\0')) return forget(index);
  drawNewObject(index, window);
}

void ObjectTools::drawNewObject(int index, int window) {
  GObjectTable& table = gobjectTable();
  renderGObject(c_.objects.objectPainter(), nullptr, table.at(index), 1, c_.objects.objectScene());
  if (table.at(index).type == GO_SYMBOLSET) {
    // The window's legend now lists the set: it is drawn again with the window's objects.
    table.rebuildLegendSets();
    drawWindowGObjects(c_.objects.objectPainter(), nullptr, window, 1, 1, c_.objects.objectScene());
  }
  c_.model.configChange = ConfigChange::Unsaved;
  c_.canvas.repaint();
}

// Paths lie over the data unless the user chose them under it, which needs
// the window replotted.
void ObjectTools::showEditedPath(int index, int window) {
  GOPath& path = std::get<GOPath>(gobjectTable().at(index).body);
  // Keeps the first two points from sharing a coordinate: a rectangle's y values 2, 2, 5, 5, 2
  // become 2, 2.0001, 5, 5, 2.
  if (path.x.size() > 1 && path.x[1] == path.x[0]) path.x[1] += kNudge;
  if (path.y.size() > 1 && path.y[1] == path.y[0]) path.y[1] += kNudge;
  c_.model.configChange = ConfigChange::Unsaved;
  if (path.iOrder != 0) {
    drawWindowGObjects(c_.objects.objectPainter(), nullptr, window, 1, 1, c_.objects.objectScene());
    c_.canvas.repaint();
  } else {
    c_.redraw(c_.objects.changeOf(window));
  }
}

template <class Body>
void ObjectTools::addAtClickedPoint(int window, int type, int owner) {
  ToolRunState state(c_);
  setWindowCoordinates(c_.model, c_.viewMode, window);
  float x = 0, y = 0;
  if (GetPoints(&x, &y, 1, 0, kPointColour) < 1) return;
  toWindowPositions(window, &x, &y, 1);
  // The snapshot is pushed only once a point is there, so leaving without a click above has
  // nothing to pop.
  c_.undo.push();
  GObject* o = gobjectTable().create(type, owner, window, window, 1, 0, 0);
  if (!o) return c_.undo.pop(0);
  // Body must be the alternative that create makes for this type; std::get throws
  // std::bad_variant_access otherwise.
  auto& body = std::get<Body>(o->body);
  body.x = x;
  body.y = y;
  // The new object is the last in the table, so its index is count - 1.
  keepIfAccepted(gobjectTable().count() - 1, window);
}

void ObjectTools::addAnnotation(int window) { addAtClickedPoint<GOAnnotation>(window, GO_ANNOTATION, -1); }

void ObjectTools::addSingleSymbol(int window) { addAtClickedPoint<GOSymbol>(window, GO_SYMBOL, 0); }

void ObjectTools::addPathObject(int window, int type, int maxPoints) {
  ToolRunState state(c_);
  setWindowCoordinates(c_.model, c_.viewMode, window);
  c_.undo.push();
  const int max = std::min(maxPoints, kMaxClicks);
  // One place more than the clicks allowed, for the closing point of a polygon with max corners.
  std::vector<float> x(static_cast<size_t>(max) + 1), y(static_cast<size_t>(max) + 1);
  int n = GetPoints(x.data(), y.data(), max, 0, kPointColour);
  // From here on an exit without an object has to drop the snapshot pushed above, directly or,
  // once the object exists, through forget.
  if (n < 2) return c_.undo.pop(0);
  if (type == GO_POLYGON) {
    // Closes the polygon: 4 clicked corners become 5 points, the last equal to the first.
    x[static_cast<size_t>(n)] = x[0];
    y[static_cast<size_t>(n)] = y[0];
    ++n;
  }
  toWindowPositions(window, x.data(), y.data(), n);
  GObject* o = gobjectTable().create(type, 0, window, window, 1, 0, n);
  if (!o) return c_.undo.pop(0);
  auto& path = std::get<GOPath>(o->body);
  path.nStrokePts = path.nPts;
  std::copy(x.begin(), x.begin() + n, path.x.begin());
  std::copy(y.begin(), y.begin() + n, path.y.begin());
  const int index = gobjectTable().count() - 1;
  if (runObjectDialog(index) != 1) return forget(index);
  showEditedPath(index, window);
}

void ObjectTools::addRectOrEllipse(int window, int kind) {
  ToolRunState state(c_);
  setWindowCoordinates(c_.model, c_.viewMode, window);
  c_.undo.push();
  const float width = VX.umax - VX.umin, height = VY.umax - VY.umin;
  // The rubber band starts on the middle fifth of each axis: a range of 0 to 10 gives 4 to 6.
  float x0 = VX.umin + 0.4f * width, x1 = VX.umin + 0.6f * width;
  float y0 = VY.umin + 0.4f * height, y1 = VY.umin + 0.6f * height;
  const int xDecimals = axisDecimals(c_.model, c_.variables, c_.viewMode, window, true);
  const int yDecimals = axisDecimals(c_.model, c_.variables, c_.viewMode, window, false);
  if (ZoomViewPort(&x0, &x1, xDecimals, &y0, &y1, yDecimals) != 13) return c_.undo.pop(0);
  // Kind 13 is a rectangle, whose fifth point closes it; another kind gives an ellipse. The kind
  // is also stored as the object's owner.
  const int n = kind == 13 ? 5 : kEllipsePoints;
  GObject* o = gobjectTable().create(GO_POLYGON, kind, window, window, 1, 0, n);
  if (!o) return c_.undo.pop(0);
  auto& path = std::get<GOPath>(o->body);
  path.nStrokePts = path.nPts;
  if (kind == 13) {
    path.x = {x0, x1, x1, x0, x0};
    path.y = {y0, y0, y1, y1, y0};
  } else {
    const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1), ax = 0.5f * (x1 - x0), ay = 0.5f * (y1 - y0);
    for (int i = 0; i < n - 1; ++i) {
      // The 50 points make 49 steps around the ellipse; the last point is not computed but copied
      // from the first, so that the outline closes exactly.
      const double angle = i * 2.0 * std::numbers::pi / (n - 1);
      path.x[static_cast<size_t>(i)] = static_cast<float>(std::cos(angle) * ax + cx);
      path.y[static_cast<size_t>(i)] = static_cast<float>(std::sin(angle) * ay + cy);
    }
    path.x[static_cast<size_t>(n - 1)] = path.x[0];
    path.y[static_cast<size_t>(n - 1)] = path.y[0];
  }
  // The shape is built in drawn coordinates and converted last, so on a map its points follow a
  // rectangle or ellipse as seen on the screen, not one in longitude and latitude.
  toWindowPositions(window, path.x.data(), path.y.data(), n);
  const int index = gobjectTable().count() - 1;
  if (runObjectDialog(index) != 1) return forget(index);
  showEditedPath(index, window);
}

void ObjectTools::addSymbolSet(int window, RStation& work) {
  ToolRunState state(c_);
  setWindowCoordinates(c_.model, c_.viewMode, window);
  c_.undo.push();
  std::vector<float> x(kSymbolSetCapacity), y(kSymbolSetCapacity);
  // The dialog works on x and y through these pointers, with their capacity in mode, and its
  // result is taken as the number of points. The arrays must therefore outlive the dialog.
  DlgParamBlock.ptr1 = &c_.collection;
  DlgParamBlock.ptr2 = x.data();
  DlgParamBlock.ptr3 = y.data();
  DlgParamBlock.ptr4 = &work;
  DlgParamBlock.window = window;
  DlgParamBlock.mode = kSymbolSetCapacity;
  int n = 0;
  {
    selsymbsetDlg dialog(c_.model, c_.current.picked(), c_.viewMode, c_.parent);
    platform::prompter().runDialog(dialog);
    // Limited to the capacity, as the copies below read n values from each array.
    n = std::min(DlgParamBlock.result, kSymbolSetCapacity);
  }
  if (n < 1) return c_.undo.pop(0);
  GObject* o = gobjectTable().create(GO_SYMBOLSET, 0, window, window, 1, 1, n);
  if (!o) return c_.undo.pop(0);
  auto& s = std::get<GOSymbolSet>(o->body);
  // The values are stored without toWindowPositions, unlike clicked points: on the map a station
  // already gives its longitude and latitude.
  std::copy(x.begin(), x.begin() + n, s.x.begin());
  std::copy(y.begin(), y.begin() + n, s.y.begin());
  std::snprintf(s.Text, sizeof s.Text, "%s", DlgParamBlock.text);
  keepIfAccepted(gobjectTable().count() - 1, window);
}

void ObjectTools::editObject(int index) {
  GObjectTable& table = gobjectTable();
  if (index < 0 || index >= table.count()) return;
  GObject& o = table.at(index);
  // Read before the dialog, which can change the order, so that both states can be compared
  // afterwards.
  const int wasAfter = getGObjectProperty(o, GOPROP_ORDER) != 0;
  const int window = getGObjectProperty(o, GOPROP_PARENT);
  c_.undo.push();
  if (runObjectDialog(index) != 1) {
    c_.undo.pop(0);
    c_.current.changed();
    return;
  }
  if (o.type == GO_SYMBOLSET) table.rebuildLegendSets();
  // Drawing over the data is enough only when the object was post-data and still is. A change from
  // under the data to over it, or back, passes 0 and replots the window, since an object under the
  // data is part of that plot.
  c_.objects.showChangedObject(window, wasAfter && getGObjectProperty(o, GOPROP_ORDER) != 0 ? 1 : 0);
  if (o.type != GO_UNITARROW) c_.model.configChange = ConfigChange::Unsaved;
}

}  // namespace qel
