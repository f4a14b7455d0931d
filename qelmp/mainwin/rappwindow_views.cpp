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
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/mainwin/viewhost.h"
#include "qelmp/views/collection_views_bridge.h"
#include "qelmp/views/dialogs/showstatisticsdlg.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr int kCanvasHoverId = 2;

// Longitude and latitude labels of a map pixel, reduced to the map's decimals.
QString mapPosition(const ViewModel& model, int mode, int n, int decimals, int x, int y) {
  float u = 0.0f, v = 0.0f;
  pixelToWindowCoords(model, mode, n, currentDrawingArea(), x, y, u, v);
  bromlet::UnProject(&u, &v);
  char lon[64] = {}, lat[64] = {};
  bromlet::MkeLonLabel(static_cast<float>(bromlet::roundf(u, decimals)), lon, 0);
  bromlet::MkeLatLabel(static_cast<float>(bromlet::roundf(v, decimals)), lat, 0);
  return QString("%1/%2").arg(QString::fromLatin1(lon), QString::fromLatin1(lat));
}

}  // namespace

void RAppWindow::installViews() {
  viewHost_ = std::make_unique<MainWindowViewHost>(*this, session_);
  views_ = std::make_unique<Views>(*viewHost_, session_.collection);
  collectionViews_ = std::make_unique<CollectionViewsBridge>(*viewHost_, *views_);
  session_.collection.setViews(collectionViews_.get());
  layoutOutput = &views_->layoutDocument();
  dataWindowCount = [](int mode) {
    return mode >= kViewStation && mode <= kViewSurface ? viewModel().windowCounts[mode] : 0;
  };
  dataWindowState = [this](int n) {
    DataWindowState state;
    if (session_.viewMode < kViewStation || n < 1 || n > kMaxWindows) return state;
    const WindowSettings& w = viewModel().window(session_.viewMode, n);
    state.xVar = w.xVar;
    state.yVar = w.yVar;
    state.zVar = w.zVar;
    state.plotMode = w.plotMode;
    state.colourShading = session_.viewMode > kViewStation && viewModel().griddingOf(session_.viewMode, n).colorShading != 0;
    return state;
  };
  graphicsObjectCount = [] { return gobjectTable().count(); };
  plotCurrentStation = [this] {
    gClickX = bromlet::CM_Xpos;
    gClickY = bromlet::CM_Ypos;
    views_->replot(1);
  };
  removeCurrentPickedStation = [this] { return views_->picker().removeCurrentPickedStation(); };
  replotDataWindows = [this] { views_->redraw({}); };
  setCruiseMarker([this](int cruise) { views_->stationMap().markCruiseStations(cruise); });
}

void RAppWindow::clearDisplay() {
  closePopupWindow();
  canvas->refresh();
  txtWin->clearText();
  txtWin->repaint();
}

void RAppWindow::finishViewCommand(int changed, const RedrawRequest& what) {
  if (!changed) {
    views_->viewUndo().pop(0);
    host_.showCurrentStation(session_.collection);
    return;
  }
  // A drag or a zoom in progress keeps the canvas: the map waits for its end.
  if (session_.runState == kRunIdle || session_.runState == kRunLayoutView)
    views_->redraw(what);
  else if (what.map)
    viewModel().map.redraw = 1;
  if (what.layout) viewModel().configChange = ConfigChange::Unsaved;
}

int RAppWindow::hitTestCanvas(int x, int y) {
  hitWindow = hitObject = hitPoint = -1;
  hoverKey = kCanvasHoverId;
  if (session_.runState != kRunIdle && session_.runState != kRunLayoutView) return hitWindow;
  hitWindow = views_->layoutGeometry().windowAt(x, y);
  menuWindow = hitWindow;
  const GObjectHit object = gobjectAt(x, y);
  hitObject = object.object;
  hitPoint = object.part;
  if (session_.runState == kRunIdle || session_.runState == kRunLayoutView)
    progressLabel->setText(positionReadout(hitWindow, hitObject, x, y));
  return hitWindow;
}

QString RAppWindow::positionReadout(int w, int object, int x, int y) const {
  QString text = windowPosition(w, x, y);
  if (session_.runState == kRunIdle && object >= 0) text += QString(" - Object %1").arg(object + 1);
  return text;
}

QString RAppWindow::windowPosition(int w, int x, int y) const {
  const ViewModel& model = viewModel();
  if (w == -1) return "Background";
  const bool idle = session_.runState == kRunIdle && session_.collection.isOpen;
  if (w == 0) {
    if (!idle) return "Map";
    return "Map:  " + mapPosition(model, session_.viewMode, 0, session_.collection.vars[session_.collection.lonVar].decimals, x, y);
  }
  if (w < 1 || w > kMaxWindows || session_.viewMode < kViewStation) return {};
  // A window not drawn (a SECTION window without a section, say) has no
  // ranges that a position could be read in.
  if (!idle || !model.window(session_.viewMode, w).painted) return QString("Window %1").arg(w);
  if (isMapWindow(model, session_.viewMode, w))
    return QString("Win %1:  ").arg(w) +
           mapPosition(model, session_.viewMode, w, session_.collection.vars[session_.collection.lonVar].decimals, x, y);
  float u = 0.0f, v = 0.0f;
  pixelToWindowCoords(model, session_.viewMode, w, currentDrawingArea(), x, y, u, v);
  const WindowSettings& window = model.window(session_.viewMode, w);
  return QString::asprintf("Win %d:  %g/%g", w, bromlet::roundf(u, variableDecimals(session_.collection, session_.viewMode, window.xVar)),
                           bromlet::roundf(v, variableDecimals(session_.collection, session_.viewMode, window.yVar)));
}

namespace {

// The canvas menu of what lies under the pointer; none outside run states 1 and 4.
std::optional<MenuKey> canvasMenuFor(int runState, int hitObject, int hitWindow) {
  if (runState == kRunLayoutView) return MenuKey::GLay;
  if (runState != kRunIdle) return std::nullopt;
  return hitObject >= 0 ? MenuKey::GObjEdt : hitWindow < 0 ? MenuKey::Bckgrd : hitWindow == 0 ? MenuKey::Map
                                                                                               : MenuKey::DatWin;
}

}  // namespace

MenuKey RAppWindow::contextMenuAtPointer() const {
  if (hoverKey == kTextStripHover) return MenuKey::TxtWin;
  return canvasMenuFor(session_.runState, hitObject, hitWindow).value_or(MenuKey::Bckgrd);
}

void RAppWindow::openCanvasMenu(const QPoint& global) {
  closePopupWindow();
  if (!session_.collection.isOpen) return;
  const std::optional<MenuKey> key = canvasMenuFor(session_.runState, hitObject, hitWindow);
  if (!key) return;
  QMenu* popup = menu(*key);
  if (!popup) return;
  enableMenu(*key);
  execPopupMenu(popup, global);
}

// A layout that is a template as applied is made again by applying it:
// going on to another template does not ask to save it (closing does).
void RAppWindow::applyLayoutTemplateCommand(MenuCommandId id) {
  if (viewModel().configChange != ConfigChange::Template &&
      collectionViews_->askSaveConfiguration(session_.collection) == 1)
    return;
  session_.collection.removeReferenceDifferences();
  const int mode = layoutTemplateMode(id);
  views_->layoutEditor().applyLayoutTemplate(id);
  views_->leaveViewMode(mode);
  views_->switchViewMode(mode);
  viewModel().configChange = ConfigChange::Template;
}

void RAppWindow::runViewCommand(MenuCommandId id) {
  switch (id) {
    case 40940:
      if (canvasCleared && session_.viewMode <= kViewStation) session_.collection.host().pickedStations().clear();
      views_->resetWindows(1);
      break;
    case 40999:
      views_->redraw(hitWindow < 0 ? RedrawRequest{.allWindows = true} : RedrawRequest{.map = hitWindow == 0, .window = hitWindow});
      break;
    case 40981: views_->viewUndo().pop(1); break;
    case 40936:
      views_->viewUndo().push();
      finishViewCommand(setFullDomain(viewModel(), session_.collection), {.map = true, .layout = true});
      break;
    case 40961:
      views_->viewUndo().push();
      finishViewCommand(setGlobalMap(viewModel(), session_.collection), {.map = true, .layout = true});
      break;
    case 40932:
      views_->viewUndo().push();
      defineAsFullDomain(viewModel());
      viewModel().configChange = ConfigChange::Unsaved;
      break;
    default:
      if (id >= 40700 && id <= 40704) {
        views_->leaveViewMode(id - 40701);
        views_->switchViewMode(id - 40701);
      }
      break;
  }
}

void RAppWindow::fullRangeCommand() {
  views_->viewUndo().push();
  RedrawRequest ranged;
  const int changed = autoRangeWindows(viewModel(), session_.collection, session_.viewMode, hitWindow, ranged);
  views_->owe(ranged);
  finishViewCommand(changed, {.layout = true});
}

void RAppWindow::showWindowStatistics() {
  if (session_.viewMode < kViewStation || hitWindow < 1 || hitWindow > kMaxWindows) return;
  DlgParamBlock.window = hitWindow;
  DlgParamBlock.ptr1 = &session_.collection;
  DlgParamBlock.mode = session_.viewMode;
  DlgParamBlock.ptr2 = &viewModel().window(session_.viewMode, hitWindow);
  showstatisticsDlg dialog(this);
  platform::prompter().runDialog(dialog);
}

}  // namespace qel
