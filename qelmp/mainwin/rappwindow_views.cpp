// The main window's side of the views: their installation, the canvas's
// hit test and context menus, the position readout and the view commands.
#include <QLabel>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

#include "bromlet/lifecycle.h"
#include "bromlet/map_axes.h"
#include "bromlet/projection.h"
#include "bromlet/rounding.h"
#include "platform/prompter.h"
#include "qelmp/collection/dialogs/cruise_marks.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/commandrules.h"
#include "qelmp/mainwin/commands/viewchange.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/viewhost.h"
#include "qelmp/mainwin/windowcommandui.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

// The hover key that hitTestCanvas stores for the canvas. It must differ from kTextStripHover, or
// contextMenuAtPointer would take the canvas for the text strip.
constexpr int kCanvasHoverId = 2;

// Longitude and latitude labels of a map pixel, reduced to the map's decimals.
QString mapPosition(const ViewModel& model, int mode, int n, int decimals, int x, int y) {
  // pixelToWindowCoords yields projected map coordinates, and UnProject turns both into longitude
  // and latitude in place. It must therefore run before the rounding, which counts decimals of a
  // degree.
  float u = 0.0f, v = 0.0f;
  pixelToWindowCoords(model, mode, n, currentDrawingArea(), x, y, u, v);
  bromlet::UnProject(&u, &v);
  char lon[64] = {}, lat[64] = {};
  bromlet::MkeLonLabel(static_cast<float>(bromlet::roundf(u, decimals)), lon, 0);
  bromlet::MkeLatLabel(static_cast<float>(bromlet::roundf(v, decimals)), lat, 0);
  return QString("%1/%2").arg(QString::fromLatin1(lon), QString::fromLatin1(lat));
}

}  // namespace

// The order matters: Views is built on the host, the bridge on both, and the collection and
// layoutOutput_ then keep plain pointers to what the window owns. The hooks capture this, so they
// must not be called once the window is gone. Replacing views_ later would also mean setting
// layoutOutput_ again and rebuilding the bridge, which was built on the old object.
void RAppWindow::installViews() {
  viewHost_ = std::make_unique<MainWindowViewHost>(*this, session_);
  views_ =
      std::make_unique<Views>(*viewHost_, session_.collection, model_, session_.currentStation, session_.runStatus);
  collectionViews_ = std::make_unique<CollectionViewsBridge>(*viewHost_, *views_);
  session_.collection.setViews(collectionViews_.get());
  layoutOutput_ = &views_->layoutDocument();
  // The mode is checked before it indexes windowCounts; a mode outside kViewStation to
  // kViewSurface simply has no data windows.
  viewHooks_.dataWindowCount = [this](int mode) {
    return mode >= kViewStation && mode <= kViewSurface ? model_.windowCounts[mode] : 0;
  };
  // Data windows count from 1 to kMaxWindows. For another number, or a view mode below
  // kViewStation, the caller gets a default DataWindowState instead of an error.
  viewHooks_.dataWindowState = [this](int n) {
    DataWindowState state;
    if (session_.runStatus.viewMode() < kViewStation || n < 1 || n > kMaxWindows) return state;
    const WindowSettings& w = model_.window(session_.runStatus.viewMode(), n);
    state.xVar = w.xVar;
    state.yVar = w.yVar;
    state.zVar = w.zVar;
    state.plotMode = w.plotMode;
    // Gridding is looked up only for modes above kViewStation, so station windows report no colour
    // shading.
    state.colourShading = session_.runStatus.viewMode() > kViewStation &&
                          model_.griddingOf(session_.runStatus.viewMode(), n).colorShading != 0;
    return state;
  };
  viewHooks_.graphicsObjectCount = [] { return gobjectTable().count(); };
  // The click position is set first, so that whatever replot(1) runs already finds the current
  // CM_Xpos and CM_Ypos in it.
  viewHooks_.plotCurrentStation = [this] {
    gClickX = bromlet::CM_Xpos;
    gClickY = bromlet::CM_Ypos;
    views_->replot(1);
  };
  viewHooks_.removeCurrentPickedStation = [this] { return views_->picker().removeCurrentPickedStation(); };
  viewHooks_.replotDataWindows = [this] { views_->redraw({}); };
  setCruiseMarker([this](int cruise) { views_->stationMap().markCruiseStations(cruise); });
}

void RAppWindow::clearDisplay() {
  closePopupWindow();
  canvas_->refresh();
  txtWin_->clearText();
  txtWin_->repaint();
}

// viewChange weighs the command's result and may return no request, in which case nothing is
// drawn. The dialog commands push their undo snapshot before they come here.
void RAppWindow::finishViewCommand(int changed, const RedrawRequest& what) {
  if (const std::optional<RedrawRequest> request = viewChange(session_, *views_, changed, what)) commandUi_->drawChange(*request);
}

// Records what lies under the pointer for the menu functions and returns the window: -1 for the
// background, 0 for the map, from 1 on for data windows.
int RAppWindow::hitTestCanvas(int x, int y) {
  // Cleared before the run state is checked, so that a hit from an earlier pointer position cannot
  // survive into a state without hit testing. menuWindow is not cleared and keeps its last value
  // there.
  pointer_.hitWindow = pointer_.hitObject = pointer_.hitPoint = -1;
  pointer_.hoverKey = kCanvasHoverId;
  if (session_.runStatus.runState() != kRunIdle && session_.runStatus.runState() != kRunLayoutView)
    return pointer_.hitWindow;
  pointer_.hitWindow = views_->layoutGeometry().windowAt(x, y);
  pointer_.menuWindow = pointer_.hitWindow;
  const GObjectHit object = gobjectAt(x, y);
  pointer_.hitObject = object.object;
  pointer_.hitPoint = object.part;
  if (session_.runStatus.runState() == kRunIdle || session_.runStatus.runState() == kRunLayoutView)
    statusParts_.progressLabel->setText(positionReadout(pointer_.hitWindow, pointer_.hitObject, x, y));
  return pointer_.hitWindow;
}

// Objects are counted from 0 inside and from 1 for the user, so object 0 over the background reads
// "Background - Object 1". In the layout view the object is left out.
QString RAppWindow::positionReadout(int w, int object, int x, int y) const {
  QString text = windowPosition(w, x, y);
  if (session_.runStatus.runState() == kRunIdle && object >= 0) text += QString(" - Object %1").arg(object + 1);
  return text;
}

// Falls back step by step: coordinates when they can be read, otherwise the bare name of the
// window, and an empty text for a number that is no window in this view mode.
QString RAppWindow::windowPosition(int w, int x, int y) const {
  const ViewModel& model = model_;
  if (w == -1) return "Background";
  // Coordinates need an open collection as well as the idle state, because their decimals come
  // from the collection's variables.
  const bool idle = session_.runStatus.runState() == kRunIdle && session_.collection.isOpen;
  if (w == 0) {
    if (!idle) return "Map";
    // The decimals of the longitude variable serve for both longitude and latitude.
    return "Map:  " + mapPosition(model, session_.runStatus.viewMode(), 0,
                                  session_.collection.variables().vars[session_.collection.variables().lonVar].decimals,
                                  x, y);
  }
  if (w < 1 || w > kMaxWindows || session_.runStatus.viewMode() < kViewStation) return {};
  // A window not drawn (a SECTION window without a section, say) has no
  // ranges that a position could be read in.
  if (!idle || !model.window(session_.runStatus.viewMode(), w).painted) return QString("Window %1").arg(w);
  // A data window can itself hold a map; its position is then given as longitude and latitude, as
  // over the main map.
  if (isMapWindow(model, session_.runStatus.viewMode(), w))
    return QString("Win %1:  ").arg(w) +
           mapPosition(model, session_.runStatus.viewMode(), w,
                       session_.collection.variables().vars[session_.collection.variables().lonVar].decimals, x, y);
  // Each axis is rounded to the decimals of its own variable. The %g format then drops trailing
  // zeros, so 34.50 and 1200 in window 2 read "Win 2:  34.5/1200".
  float u = 0.0f, v = 0.0f;
  pixelToWindowCoords(model, session_.runStatus.viewMode(), w, currentDrawingArea(), x, y, u, v);
  const WindowSettings& window = model.window(session_.runStatus.viewMode(), w);
  const VariableSet& variables = session_.collection.variables();
  return QString::asprintf("Win %d:  %g/%g", w,
                           bromlet::roundf(u, variableDecimals(variables, session_.runStatus.viewMode(), window.xVar)),
                           bromlet::roundf(v, variableDecimals(variables, session_.runStatus.viewMode(), window.yVar)));
}

namespace {

// The canvas menu of what lies under the pointer; none outside run states 1 and 4.
std::optional<MenuKey> canvasMenuFor(int runState, int hitObject, int hitWindow) {
  // The layout view has one menu wherever the pointer is. In the idle state an object wins over
  // the window beneath it: object 2 over window 3 gives GObjEdt, and window 3 alone gives DatWin.
  if (runState == kRunLayoutView) return MenuKey::GLay;
  if (runState != kRunIdle) return std::nullopt;
  return hitObject >= 0 ? MenuKey::GObjEdt : hitWindow < 0 ? MenuKey::Bckgrd : hitWindow == 0 ? MenuKey::Map
                                                                                               : MenuKey::DatWin;
}

}  // namespace

// Unlike openCanvasMenu, this must return some key, so run states without a canvas menu fall back
// to Bckgrd. The text strip is tested first because the hit fields describe the canvas only.
MenuKey RAppWindow::contextMenuAtPointer() const {
  if (pointer_.hoverKey == kTextStripHover) return MenuKey::TxtWin;
  return canvasMenuFor(session_.runStatus.runState(), pointer_.hitObject, pointer_.hitWindow).value_or(MenuKey::Bckgrd);
}

// Works from the hits that hitTestCanvas stored last, so that test has to run for the current
// pointer position beforehand. Nothing opens without a collection, in a run state without a canvas
// menu, or when menu() has none for the key.
void RAppWindow::openCanvasMenu(const QPoint& global) {
  closePopupWindow();
  if (!session_.collection.isOpen) return;
  const std::optional<MenuKey> key =
      canvasMenuFor(session_.runStatus.runState(), pointer_.hitObject, pointer_.hitWindow);
  if (!key) return;
  QMenu* popup = menu(*key);
  if (!popup) return;
  // The entries are enabled just before the menu is shown, so that they match the state at this
  // moment.
  enableMenu(*key);
  execPopupMenu(popup, global);
}

}  // namespace qel
