// The station map: the full pass that rebuilds the valid-station list and
// caches the map image, the light pass that restamps it, and the marks the
// map takes between passes (a cruise's stations, an imported station, the
// section band being defined, the gazetteer features).
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "bromlet/gazetteer.h"
#include "bromlet/interactive.h"
#include "bromlet/projection.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/canvas_ink.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/gazetteer_marks.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/views/geometry/map_pixel.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/layout/window_rects.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/map_pass_control.h"
#include "qelmp/views/map/section_band.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/map/station_pass.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/view_host.h"

namespace qel {

// The two callbacks are stored and asked again at each use, so their answers follow the state of
// the moment.
StationMapView::StationMapView(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model,
                               CurrentStation& current, GObjectScreen& objects, std::function<bool()> dataWindowsShown,
                               std::function<bool()> sectionReady)
    : host_(host),
      run_(run),
      collection_(collection),
      selection_(collection.selection),
      variables_(collection.variables()),
      model_(model),
      current_(current),
      objects_(objects),
      dataWindowsShown_(std::move(dataWindowsShown)),
      sectionReady_(std::move(sectionReady)) {}

// Escape reaches the layers only while a long operation (the full map pass,
// a document being written) runs; other drawing takes no input meanwhile.
MapDrawContext StationMapView::mapContext() {
  // The abort test captures this view, so a context must not outlive it. Pending events are
  // processed before the flag is read, or an Escape still in the queue would go unnoticed.
  MapDrawContext context{model_, run_.viewMode(), host_.coastDataDir(),
                         host_.paletteFilePath(model_.map.palette), [this] {
                           if (run_.runState() != kRunLongOperation) return false;
                           CollectionHost& host = collection_.host();
                           host.processPendingEvents();
                           return run_.abortFlag();
                         }};
  context.sectionReady = sectionReady_();
  return context;
}

QPainter& StationMapView::canvasPainter() { return *host_.canvas().painter; }

// The map's rectangle is cut to the canvas first, so a map reaching past the edge asks for no ink
// outside it.
QRect StationMapView::inkRegion() const {
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  return inkRegionAround(mapPixelRect(model_.map).intersected(canvas), canvas);
}

// Restores the map's axes from the layout stored in the model, without setting the projection up
// again. Drawing in a data window leaves other axes behind, so this comes before map coordinates
// are turned into pixels.
void StationMapView::useMapUserSystem(QPainter* p) {
  MapSettings& m = model_.map;
  UsrSys(p, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm);
  mCGS.dfltFontSize = static_cast<float>(DfltFontSize(m.xLengthCm, m.yLengthCm));
  bromlet::CopyRectPix(m.pixelBox, &m.xPixPerUser, &m.yPixPerUser);
}

// The light pass runs only where the map is on the canvas; the top marks, the reload of the
// current station and the repaint happen in either case.
void StationMapView::drawStationMap(QPainter* p) {
  if (mapOnCanvas()) lightMapPass(p);
  drawMapTop(p);
  current_.reload(collection_);
  host_.canvas().repaint();
}

// Builds the map from the bottom up: base, station dots, decorations. The image is cached at the
// end, and later light passes start from it. The station pass also refills the valid-station
// selection that the result reports.
StationMapView::Findings StationMapView::fullMapPass(QPainter* p) {
  RCollection& c = collection_;
  CollectionHost& host = c.host();
  ViewModel& model = model_;
  MapSettings& m = model.map;
  run_.startProgress(std::string(kStationMapCaption) + "     ESC aborts");
  setupWindowProjection(model, c, run_.viewMode(), 0, true);
  RCanvas& canvas = host_.canvas();
  // Ink is recorded from here until ink_.end, which comes before the image is cached.
  ink_.begin(canvas, inkRegion(), inkScratch_);
  drawMapBase(p);
  canvas.repaint();
  m.painted = 1;

  // Set after the base, whose layers leave their own colour and line width behind.
  SetColor(m.dotColor);
  SetDoFill(p, 1);
  mCGS.lineWidth = 1;
  MapPassControl control(host, canvas, c.stationCount);
  runStationPass(c, m, p, control);
  canvas.repaint();
  // False makes the coastline part of this drawing, and so of the cached image.
  drawMapDecorations(p, 0, false);
  run_.endProgress();
  ink_.end(canvas);
  // Taken before picked stations, section outline and upper graphics objects are drawn, so that a
  // light pass can lay these afresh without old ones showing through.
  cacheMapImage();
  run_.setRunState(kRunIdle);
  // After an abort the redraw mark stays, and the map still counts as unfinished.
  if (!run_.abortFlag()) m.redraw = 0;
  if (c.stationCount > 0 && c.selection.validCount == 0)
    platform::showMessage(platform::MessageIcon::Information, kStationMapCaption,
                          "No Valid Station Found!\n\nUse\n Configuration->Selection Criteria to Open Criteria\n\nor "
                          "select\n Global Map from the Map-Menu.");
  // The second value is 1, the first place in the list, or -1 when no station is valid.
  return Findings{c.selection.validCount, c.selection.validCount > 0 ? 1 : -1};
}

void StationMapView::completeMap(QPainter* p) {
  drawMapTop(p);
  host_.canvas().repaint();
}

void StationMapView::cacheMapImage() {
  const MapSettings& m = model_.map;
  const QRect viewport(QPoint(m.pixelBox[0], m.pixelBox[1]), QPoint(m.pixelBox[2], m.pixelBox[3]));
  run_.startProgress("Storing pixmap...");
  mapImage_ = host_.canvas().pixmap->copy(viewport);
  run_.endProgress();
}

// Without a cached image nothing is drawn, and the light pass then draws the coastline itself. The
// paste is clipped to the map window, after which the viewport clip is put back.
void StationMapView::pasteCachedStationMap(QPainter* p) {
  if (mapImage_.isNull() || !p) return;
  const MapSettings& m = model_.map;
  ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm,
                m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm, 0);
  p->drawImage(QPoint(m.pixelBox[0], m.pixelBox[1]), mapImage_);
  ClipVWP(p, 1);
}

// Rebuilds the changing part of the map over the cached image: decorations, picked stations,
// section outline, then the graphics objects of the upper layer. The image goes first, as it
// covers the previous marks.
void StationMapView::lightMapPass(QPainter* p) {
  MapSettings& m = model_.map;
  const int mode = run_.viewMode();
  RCanvas& canvas = host_.canvas();
  const bool onCanvas = p == canvas.painter;
  if (onCanvas) {
    // The ink of the earlier pass is taken off before a new recording begins. A painter other than
    // the canvas's leaves the record alone.
    ink_.takeOff(canvas);
    ink_.begin(canvas, inkRegion(), inkScratch_);
  }
  useMapUserSystem(p);
  pasteCachedStationMap(p);
  drawMapDecorations(p, 0, !mapImage_.isNull());
  if ((mode == kViewMap || (mode == kViewStation && dataWindowsShown_())) && current_.picked().count() != 0) {
    RStation work;
    writePSStationPositions(p, nullptr, mapContext(), collection_, current_.picked(), work, 0);
  }
  writePSSectionOutline(p, nullptr, model_, sectionReady_());
  // The objects drawn here lie above the stations; those under the layers are part of the cached
  // image.
  drawWindowGObjects(p, nullptr, 0, 1, 1, objects_.objectScene());
  if (onCanvas) ink_.end(canvas);
  m.painted = 1;
  m.redraw = 0;
}

// Adds what lies above the map pass: gazetteer marks first, then the objects of window -1 over
// them. It does not repaint, so the caller has to.
void StationMapView::drawMapTop(QPainter* p) {
  if (host_.gazetteerShown()) markGazetteerFeatures(p);
  drawWindowGObjects(p, nullptr, -1, 1, 1, objects_.objectScene());
  collection_.host().showStateHint(dataWindowsShown_() ? 0 : 2);
}

// The cruise index counts from 0. The light pass clears the marks of an earlier cruise, so an
// index out of range serves to show the map with no cruise marked.
void StationMapView::markCruiseStations(int k) {
  // The stations of a cruise are marked on the map only where it is drawn.
  if (!mapOnCanvas()) {
    host_.canvas().repaint();
    return;
  }
  QPainter* p = &canvasPainter();
  useMapUserSystem(p);
  ClipVWP(p, 1);
  lightMapPass(p);
  // The light pass put back the map image without the places on it.
  if (host_.gazetteerShown()) markGazetteerFeatures(p);
  RCollection& c = collection_;
  if (k < 0 || k >= static_cast<int>(c.cruises.size())) {
    host_.canvas().repaint();
    return;
  }
  const MapSettings& m = model_.map;
  // The radius in pixels is one more than the scaled dot size and at least 1: scale 1, 50 pixels
  // per page unit and dot size 1 give 2.5, cut to 2, and so 3.
  const int r = std::max(1 + static_cast<int>(0.05f * mCGS.sizeScale * VX.pixPerPage * m.dotSize), 1);
  const int colour = mCGS.colorIndex[0];
  SetColor(12);
  // Text and run state are saved because this can be called while another state is in force; both
  // are put back after the loop.
  const std::string text = run_.statusText();
  const int state = run_.runState();
  run_.setStatusText("Identifying stations ...");
  run_.setRunState(kRunLongOperation);
  p->save();
  p->setPen(QPen(currentColor, 1));
  p->setBrush(currentColor);
  const CRUISEINFO& cruise = c.cruises[k];
  StationHeader h;
  StationHeaderScan headers(c, cruise.lastStation);
  for (int s = cruise.firstStation; s <= cruise.lastStation; ++s) {
    if (headers.read(s, h, nullptr) != 0) continue;
    // The range from first to last station may hold stations of other cruises, so label and type
    // must both match. Headers that cannot be read are passed over.
    if (std::string(h.cruise) != cruise.label || std::string(h.type) != cruise.type) continue;
    const MapUserPoint u = mapUserPoint(m, h.lon, h.lat);
    p->drawEllipse(QPoint(VX.pixel(u.x), VY.pixel(u.y)), r, r);
  }
  p->restore();
  // The colour index is kept outside the painter, so p->restore() does not bring it back.
  SetColor(colour);
  run_.setStatusText(text);
  run_.setRunState(state);
  host_.canvas().repaint();
}

// Marks one position at once, without a pass over the collection. The projection is set up again
// before the position is converted, and the dot appears on the screen with the next repaint.
void StationMapView::markStationDot(float lon, float lat) {
  MapSettings& m = model_.map;
  if (!m.valid || !collection_.isOpen || !mapOnCanvas()) return;
  QPainter* p = &canvasPainter();
  setupWindowProjection(model_, collection_, run_.viewMode(), 0, false);
  useMapUserSystem(p);
  ClipVWP(p, 1);
  MapUserPoint u = mapUserPoint(m, lon, lat);
  SetColor(12);
  SetDoFill(p, 1);
  DrawDots(p, &u.x, &u.y, 1, m.dotSize * 0.1f);
}

// Pasting the cached map wipes the band drawn before, so repeated calls do not pile up outlines;
// with show at 0 the map is left without a band.
void StationMapView::previewSectionBand(int show) {
  QPainter* p = &canvasPainter();
  useMapUserSystem(p);
  pasteCachedStationMap(p);
  if (show) {
    // The corners depend on the map's layout and projection, so they are worked out again before
    // the outline is drawn. This can also shift a spine point's longitude slightly.
    computeSectionBand(model_.section, model_.map);
    writePSSectionOutline(p, nullptr, model_, true);
  }
  host_.canvas().repaint();
}

}  // namespace qel
