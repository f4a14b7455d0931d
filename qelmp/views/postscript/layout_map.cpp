// The station map drawn once more for the layout document: onto a printer
// or a picture with every valid station, as far as the page's extent goes,
// and as the map block of its PostScript page.
#include <QPainter>
#include <memory>

#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/map/dot_stamp.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

void StationMapView::drawLayoutMap(QPainter& painter) {
  // The map with every valid station, as the full pass drew it on the screen.
  drawMapWindow(&painter, 0, 1);
  drawMapOverlays(&painter, 0, 1);
  const MapSettings& m = model_.map;
  SetColor(m.dotColor);
  SetDoFill(&painter, 1);
  mCGS.lineWidth = 1;
  const DotStamp dot(m.dotSize * 0.1f);
  DotBatch one(1);
  collection_.forEachValidStation([&](const StationListEntry& entry) {
    float x = entry.lon, y = entry.lat;
    bromlet::Project(&x, &y);
    one.set(0, x, y, VX.pixel(x), VY.pixel(y));
    dot.draw(&painter, one, 1);
  });
  drawLayoutMapTop(painter, false);
}

void StationMapView::drawLayoutMapExtent(QPainter& painter) {
  drawMapWindowExtent(&painter, 0);
  drawLayoutMapTop(painter, true);
}

void StationMapView::drawLayoutMapTop(QPainter& painter, bool overArea) {
  ViewModel& model = model_;
  const int mode = run_.viewMode();
  drawMapDecorations(&painter, 0, overArea);
  if (mode <= kViewStation && current_.picked().count() != 0) {
    RStation work;
    writePSStationPositions(&painter, nullptr, mapContext(), collection_, current_.picked(), work, 0);
  }
  writePSSectionOutline(&painter, nullptr, model, sectionReady_());
  drawWindowGObjects(&painter, nullptr, 0, 1, 0, objects_.objectScene());
  model.map.painted = 1;
  model.map.redraw = 0;
}

void StationMapView::writeLayoutMap(PostScriptStream& ps, const WindowOutput& out) {
  ps.write("\n%%PS-WINDOW: QEL_MapWindow begin\n");
  writePSBaseMap1(&ps, out, 0, 1);
  writePSBaseMap2(&ps, out, 0, 1);
  MapDrawContext context = mapContext();
  context.psOriginX = out.pageOffsetX;
  context.psOriginY = out.pageOffsetY;
  auto work = std::make_unique<RStation>();
  writePSStationPositions(nullptr, &ps, context, collection_, current_.picked(), *work, 1);
  writePSClippedOverlays(&ps, out, 0, 1);
  ps.write("%%PS-WINDOW: QEL_MapWindow end\n\n");
}

}  // namespace qel
