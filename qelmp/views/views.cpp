/*
 * Creates the collaborators of the views, connects them and chooses the drawing pass for the
 * current view mode. The collaborators reach one another partly by reference and partly through
 * callbacks that capture this object, by which they ask for a redraw, record one as owed or reset
 * the windows. They share the same model, run status and current station, so a change made by one
 * is seen by the others at their next pass. Leaving a view mode first saves an undo snapshot and
 * then clears what belonged to the old mode.
 */
#include "qelmp/views/views.h"

#include <QPainter>

#include "bromlet/constants.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/layout_editor.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/redraw/redraw_marks.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/undo/view_undo.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/windows/iso_surfaces.h"
#include "qelmp/views/windows/layout_templates.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/views/zoom_commands.h"

namespace qel {

// The order of creation matters. What is passed by reference must exist already: the layout
// geometry before the editor, the layout document before the users of its pageOrigin(), the object
// commands before the station map, and the map before the data-window painter. The callbacks look
// up their collaborator only when called, so they may name one created later, but none may be
// called before this constructor has finished.
Views::Views(ViewHost& host, RCollection& collection, ViewModel& model, CurrentStation& current, RunStatus& run)
    : host_(host),
      collection_(collection),
      model_(model),
      current_(current),
      run_(run),
      viewUndo_(std::make_unique<ViewUndo>(
          host, run, collection, collection.host(), collection.paths, model, current, [this](bool replotAll) {
            if (replotAll) {
              redraw({.map = true, .allWindows = true});
            } else {
              drawAllGObjects(&canvasPainter(), nullptr, 1, 1, objectCommands_->objectScene());
              stationMap_->drawStationMap(&canvasPainter());
            }
          })),
      zoom_(std::make_unique<ZoomCommands>(host, run, collection, collection.variables(), model, current,
                                           [this](const RedrawRequest& changed) { owe(changed); })),
      layoutGeometry_(std::make_unique<LayoutGeometry>(run, collection, model)) {
  layoutEditor_ = std::make_unique<LayoutEditor>(
      host, run, collection, model, current, *layoutGeometry_,
      LayoutEditor::Replot{[this](int redrawNow) { resetWindows(redrawNow); },
                           [this](const RedrawRequest& request) { redraw(request); },
                           [this](const RedrawRequest& request) { owe(request); }});
  // The passes are matched by position. Several take the same argument, a QPainter or a
  // PostScriptStream, so two of them exchanged would still compile and draw the wrong part of the
  // layout.
  layoutDocument_ = std::make_unique<LayoutDocument>(
      host, run, collection, model, current, *layoutGeometry_,
      LayoutDocument::Passes{
          [this] { replot(0); },
          [this](QPainter& painter) { plotViewModeWindows(&painter, 0); },
          [this](PostScriptStream& ps) {
            // Only STATION mode writes profiles; the other modes share the data-window writer.
            if (run_.viewMode() == kViewStation)
              dataWindows_->writePSProfiles(&ps);
            else
              dataWindows_->writePSDataWindows(&ps);
          },
          [this](QPainter& painter) { stationMap_->drawLayoutMap(painter); },
          [this](PostScriptStream& ps) { stationMap_->writeLayoutMap(ps, dataWindows_->windowOutput()); },
          [this](QPainter& painter) { dataWindows_->drawWindowExtents(&painter); },
          [this](QPainter& painter) { stationMap_->drawLayoutMapExtent(painter); },
          [this] { stationMap_->drawStationMap(&canvasPainter()); },
          [this] { return objectCommands_->objectScene(); }});
  objectCommands_ = std::make_unique<ObjectCommands>(
      host, run, model, *layoutGeometry_, layoutDocument_->pageOrigin(),
      ObjectCommands::Replot{[this](const RedrawRequest& request) { redraw(request); },
                             [this] { stationMap_->drawStationMap(&canvasPainter()); },
                             [this] { viewUndo_->push(); }});
  // The map and the painter need each other: the painter takes the map by reference, so the map
  // has to ask for the painter, and likewise for the sections, through callbacks.
  stationMap_ = std::make_unique<StationMapView>(host, run, collection, model, current, *objectCommands_,
                                                 [this] { return dataWindows_->windowsShown(); },
                                                 [this] { return sections_->ready(); });
  dataWindows_ = std::make_unique<DataWindowPainter>(host, run, collection, model, current, *stationMap_,
                                                     *objectCommands_, layoutDocument_->pageOrigin());
  sections_ = std::make_unique<SectionController>(host, run, collection, model, current,
                                                  [this](int redrawNow) { resetWindows(redrawNow); });
  picker_ = std::make_unique<StationPicker>(run, collection, model, current,
                                            [this](const RedrawRequest& changed) { owe(changed); });
}

// Defined here because the header only forward-declares the collaborators, and unique_ptr needs
// their complete types to delete them.
Views::~Views() = default;

// Has to run while run_ still holds the old mode, since the last step compares the old mode with
// the new one.
void Views::leaveViewMode(int newMode) {
  // The snapshot comes first because it includes the picked stations, which are cleared below, and
  // the view as it was before its graphics objects are deleted.
  viewUndo_->push();
  deleteAllGObjects(&canvasPainter(), 0);
  current_.picked().clear();
  model_.configChange = ConfigChange::Unsaved;
  sections_->askSave(1);
  // Reference differences go when either side of the change is SURFACE mode; a change from SCATTER
  // to SECTION leaves them alone.
  if (run_.viewMode() == kViewSurface || newMode == kViewSurface) collection_.removeReferenceDifferences();
}

// Draws with the painter it is given, so the same dispatch serves the canvas and the layout
// document, which passes annotate as 0.
void Views::plotViewModeWindows(QPainter* p, int annotate) {
  switch (run_.viewMode()) {
    case kViewStation: dataWindows_->plotStationWindows(p, annotate); break;
    case kViewScatter: dataWindows_->plotScatterWindows(p, annotate); break;
    case kViewSection:
      // SECTION mode can be current without a section set up, and then nothing is drawn.
      if (showsDataWindows()) dataWindows_->plotSectionWindows(p, annotate);
      break;
    case kViewSurface:
      // Without valid stations the surface values are neither calculated nor drawn.
      if (collection_.selection.validCount == 0) break;
      // The surface values are calculated on demand, only when marked invalid, and the result of
      // the calculation is passed on as redraw marks for SURFACE mode.
      if (!model_.isoSurfaces.valid)
        markForRedraw(model_, calcIsoSurfaceVars(collection_, model_, current_, run_, current_.station()),
                      kViewSurface);
      // Tested again because the calculation may leave the values invalid, in which case no window
      // is drawn.
      if (model_.isoSurfaces.valid) dataWindows_->plotIsoSurfaceWindows(p, annotate);
      break;
    // Modes without data windows, such as MAP, end here with nothing drawn.
    default: break;
  }
}

}  // namespace qel
