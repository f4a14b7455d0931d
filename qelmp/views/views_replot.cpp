// The replot driver: every change of the view ends here, and the map or the
// marked data windows are brought up to date from the redraw flags.
#include <QPainter>
#include <utility>

#include "bromlet/interactive.h"
#include "bromlet/rounding.h"
#include "platform/prompter.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_cursor.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/redraw/redraw_marks.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/windows/station_picker.h"

namespace qel {
QPainter& Views::canvasPainter() { return *host_.canvas().painter; }

void Views::replot(int addPickedStation) {
  // The damaged stations that drawing meets are told once, when it is done.
  RCollection::DamagePass damage(collection_);
  QPainter* p = &canvasPainter();
  const int mode = run_.viewMode();
  const bool sectionMissing = !model_.map.redraw && mode == kViewSection && !sections_->ready();
  // Told before the canvas is cleared: the windows show what they showed while the box is up.
  if (sectionMissing && run_.batchMode() == 1)
    platform::showMessage(platform::MessageIcon::Information, "Plotting section ...",
                          "No section defined yet!\n\nUse   'Define Section'->'Define Section Spine'  or  "
                          "'Define Section'->'Load Section'\nfrom the map popup menu to define a new section.");
  host_.clearDisplay();
  ClipVWP(p, 0);
  eraseWindowGObjects(p, -1, 1);
  ClipVWP(p, 1);
  ViewModel& model = model_;
  if (model.map.redraw) {
    fullMapPass(p);
  } else {
    drawWindowGObjects(p, nullptr, -1, 0, 1, objectCommands_->objectScene());
    if ((mode == kViewMap || mode == kViewStation) && addPickedStation == 1)
      picker_->addCurrentStationToSelList(gClickX, gClickY);
    if (!sectionMissing && mode >= kViewStation) plotViewModeWindows(p, 1);
  }
  stationMap_->drawStationMap(p);
  layoutGeometry_->layoutWindowRects();
}

// The lists and views derived from the last selection go, and the canvas is
// cleared, before the pass lists the valid stations anew; what it found is
// applied before the marks and objects go on top of the map.
void Views::fullMapPass(QPainter* p) {
  RCollection& c = collection_;
  model_.isoSurfaces.clear();
  VariableSet& variables = c.variablesToWrite({});
  for (ISOSURVAR& iso : variables.isoVars) {
    iso.valid = 0;
    iso.dirty = 1;
  }
  sections_->setReady(false);
  c.clearValidStations();
  resetWindows(0);
  const StationMapView::Findings found = stationMap_->fullMapPass(p);
  const MapSettings& m = model_.map;
  const int decimals = bromlet::dfltNDecimals(m.projXMax - m.projXMin, 0.5f, 2.5f, 30.0f, 400.0f);
  for (int v : {variables.lonVar, variables.latVar}) {
    variables.vars[v].width = 8;
    variables.vars[v].decimals = decimals;
  }
  c.selection.validCruiseCount = c.makeCruiseTable(0);
  if (found.validCount == 0) current_.picked().clear();
  current_.cursor() = {found.currentIndex, 0};
  // The section follows the stations the selection lets through now.
  if (found.validCount > 0 && run_.viewMode() == kViewSection) sections_->reload();
  current_.reload(c);
  stationMap_->completeMap(p);
}

void Views::redraw(const RedrawRequest& request) {
  const StationCursor kept = current_.cursor();
  const int keptNumber = current_.station().number;
  drawRequested(request);
  // The layout's rectangle holds the titles the windows made as they were drawn.
  if (std::exchange(fromPageOrigin_, false)) host_.showPageOrigin(layoutGeometry_->windowRect(-1));
  if (!request.keepCurrentStation || kept.index < 1) return;
  const StationCursor& now = current_.cursor();
  if (now.index == kept.index && now.sample == kept.sample) return;
  const int k = collection_.validListPosition(keptNumber);
  if (k > 0) current_.select(collection_, k, kept.sample);
}

void Views::drawRequested(const RedrawRequest& request) {
  ViewModel& model = model_;
  const int mode = run_.viewMode();
  markForRedraw(model, request, mode);
  if (request.variable > 0 && mode >= kViewStation) {
    markForRedraw(model, {.windows = windowsShowing(model, mode, request.variable)}, mode);
    model.map.redraw = 0;
  }
  // The layout view shows the layout's grid; the windows wait for its end.
  if (run_.runState() == kRunLayoutView) {
    layoutEditor_->drawLayoutGrid(request.layout ? 1 : 0);
    return;
  }
  // The full map pass resets the windows itself.
  const bool fullPass = model.map.redraw != 0;
  if (request.allWindows && !fullPass && mode != kViewMap) resetWindows(1);
  replot(0);
  // The full map pass cleared the canvas: the windows follow in a second
  // pass, and a view mode asked for all its windows says when it cannot
  // draw them.
  if (fullPass && (showsDataWindows() || (request.allWindows && mode >= kViewStation))) replot(0);
}

void Views::owe(const RedrawRequest& request) { markForRedraw(model_, request, run_.viewMode()); }

void Views::switchViewMode(int mode) {
  model_.isoSurfaces.clear();
  sections_->setReady(false);
  run_.setViewMode(mode);
  host_.updateCollectionLabel();
  showFromPageOrigin();
  // The STATION windows show their frames and the current station even
  // before a station is picked.
  redraw({.map = true, .allWindows = true});
}

bool Views::showsDataWindows() const {
  const int mode = run_.viewMode();
  if (mode == kViewSection) return sections_->ready();
  return mode >= kViewStation;
}

void Views::resetWindows(int redrawNow) {
  host_.clearDisplay();
  RCanvas& canvas = host_.canvas();
  ClipVWP(canvas.painter, 0);
  deleteAutoGObjects(canvas.painter, -1, 0);
  eraseAllGObjects(canvas.painter);
  canvas.clear();
  dataWindows_->canvasCleared();
  host_.setCanvasCleared(1);
  ViewModel& model = model_;
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int n = 1; n <= kMaxWindows; ++n) {
      WindowSettings& w = model.window(mode, n);
      w.painted = 0;
      w.redraw = 1;
    }
  for (WindowStatistics& s : model.statistics)
    for (int i = 0; i < 3; ++i) s.mean[i] = s.stdDev[i] = kUnsetRange;
  if (redrawNow) {
    drawWindowGObjects(canvas.painter, nullptr, -1, 0, 1, objectCommands_->objectScene());
    stationMap_->drawStationMap(canvas.painter);
  } else {
    model.map.painted = 0;
    model.map.redraw = 1;
    current_.cursor().index = -1;
    canvas.refresh();
  }
}

}  // namespace qel
