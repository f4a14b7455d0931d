// The station map: the full pass that rebuilds the valid-station list and
// caches the map image, the light pass that restamps it, and the map frame,
// layers and decorations that map-type windows share.
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "bromlet/colour_table.h"
#include "bromlet/interactive.h"
#include "bromlet/projection.h"
#include "bromlet/rounding.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/gazetteer_marks.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_base_cache.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/map/section_band.h"
#include "qelmp/views/map/station_pass.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"
#include "qelmp/views/window_geometry.h"

namespace qel {
namespace {

using platform::cformat;

constexpr char kMapCaption[] = "Drawing Station-Map ...";

// The progress and abort question of the full pass.
class MapPassControl final : public StationPassControl {
 public:
  MapPassControl(CollectionHost& host, RCanvas& canvas) : host_(host), canvas_(canvas) {}
  void processEvents() override { host_.processPendingEvents(); }
  bool batchDrawn(int done, int count) override {
    canvas_.repaint();
    host_.setProgress(static_cast<int>(100LL * done / std::max(count, 1)));
    return !confirmAbort(host_, kMapCaption, "Really Want to Abort?");
  }

 private:
  CollectionHost& host_;
  RCanvas& canvas_;
};

void setWindowBackground(QPainter* p, int colour) {
  if (colour < 0 || !p) return;
  SetColor(colour);
  p->fillRect(QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)), currentColor);
}

}  // namespace

// Escape reaches the layers only while a long operation (the full map pass,
// a document being written) runs; other drawing takes no input meanwhile.
MapDrawContext Views::mapContext() {
  return MapDrawContext{viewModel(), host_.viewMode(), host_.coastDataDir(),
                        host_.paletteFilePath(viewModel().map.palette), [this] {
                          if (host_.runState() != kRunLongOperation) return false;
                          CollectionHost& host = collection_.host();
                          host.processPendingEvents();
                          return host.abortFlag();
                        }};
}

void Views::useMapUserSystem(QPainter* p) {
  MapSettings& m = viewModel().map;
  UsrSys(p, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm);
  mCGS.dfltFontSize = static_cast<float>(DfltFontSize(m.xLengthCm, m.yLengthCm));
  bromlet::CopyRectPix(m.pixelBox, &m.xPixPerUser, &m.yPixPerUser);
}

void Views::drawMapWindow(QPainter* p, int n, int colourRamp) {
  const int background = prepareMapWindow(p, n);
  drawBaseLayers(p, n, background, colourRamp, true);
  drawWindowGObjects(p, nullptr, n, 0, 1, objectCommands_->objectScene());
}

int Views::prepareMapWindow(QPainter* p, int n) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  const bool output = host_.drawingForOutput() != 0;
  setupWindowProjection(model, collection_, mode, n, true);
  mCGS.frameAfterContour = 0;
  const WindowParams w = getWindowParams(model, mode, n, false);
  UsrSys(p, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
  int background = 0;
  if (n > 0) {
    WindowSettings& window = model.window(mode, n);
    bromlet::CopyRectPix(window.pixelBox, &window.xPixPerUser, &window.yPixPerUser);
    background = window.backgroundColor;
  } else {
    MapSettings& m = model.map;
    const float f = std::clamp(mCGS.dfltFontSize, 7.0f, 11.0f);
    if (!output) host_.canvas().setMarkerSize(static_cast<int>(f * VX.pixPerPage * 0.015f));
    bromlet::CopyRectPix(m.pixelBox, &m.xPixPerUser, &m.yPixPerUser);
    background = m.backgroundColor;
  }
  LoadPaletteFile(host_.paletteFilePath(model.map.palette).c_str());
  const MapSettings& m = model.map;
  if (output)
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
  else
    ClipVWP(p, 1);
  return background;
}

void Views::drawBaseLayers(QPainter* p, int n, int background, int colourRamp, bool drawn) {
  if (drawn) {
    setWindowBackground(p, background);
  } else if (background >= 0) {
    SetColor(background);
  }
  const ViewModel& model = viewModel();
  if (windowShowsBaseLayers(model, host_.viewMode(), n)) {
    const MapDrawContext context = mapContext();
    writePSOverlays(p, nullptr, context, n, 0, colourRamp, drawn);
    writePSOverlays(p, nullptr, context, n, 1, colourRamp, drawn);
  }
}

void Views::drawMapBase(QPainter* p) {
  const int background = prepareMapWindow(p, 0);
  RCanvas& canvas = host_.canvas();
  const QRect rect =
      QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)).normalized().intersected(canvas.pixmap->rect());
  // Kept only what covers its rectangle whole and alone: on the screen,
  // over an opaque background, no graphics object drawn between the sets.
  const bool keepable = p == canvas.painter && !host_.drawingForOutput() && background >= 0 &&
                        background < bromlet::kColorTableSize && !hasWindowGObjects(0, 0) && !rect.isEmpty();
  const std::string key = keepable ? mapBaseKey(background, rect) : std::string();
  // Escape pressed by now leaves the layers out, as it does while they are drawn.
  const MapDrawContext context = mapContext();
  const bool pasted = keepable && !context.aborted() && mapBases_.paste(key, *canvas.pixmap, rect);
  QElapsedTimer drawing;
  drawing.start();
  drawBaseLayers(p, 0, background, 1, !pasted);
  drawWindowGObjects(p, nullptr, 0, 0, 1, objectCommands_->objectScene());
  drawMapOverlays(p, 0, 1, !pasted);
  if (keepable && !pasted && !collection_.host().abortFlag())
    mapBases_.keep(key, *canvas.pixmap, rect, drawing.nsecsElapsed() / 1000);
}

std::string Views::mapBaseKey(int background, const QRect& rect) {
  const auto axis = [](const bromlet::AxisSystem& a) {
    return cformat("%d %d %d %a %a %a %a %a %a %a %a %a %a", a.pixExtent, a.pix0, a.pix1, a.pageLength, a.pageMin,
                   a.pageMax, a.length, a.umin, a.umax, a.offset, a.pixPerPage, a.pixPerUser, a.userPerPage);
  };
  const MapSettings& m = viewModel().map;
  const QImage& canvas = *host_.canvas().pixmap;
  const bromlet::MapProjection& pr = bromlet::proj;
  std::string key = programStamp() + "\n";
  key += cformat("canvas %dx%d %d, rect %d %d %d %d\nx %s\ny %s\n", canvas.width(), canvas.height(),
                 static_cast<int>(canvas.format()), rect.left(), rect.top(), rect.width(), rect.height(),
                 axis(VX).c_str(), axis(VY).c_str());
  key += cformat("projection %d %a %a, domain %a %a %a %a\n", pr.type, pr.centreLon, pr.centreLat, m.lonMin, m.lonMax,
                 m.latMin, m.latMax);
  key += cformat("background %d,%d,%d, size %a, line %d %d, smoothed %d\n", Vcolor[background][0],
                 Vcolor[background][1], Vcolor[background][2], mCGS.sizeScale, mCGSCanvas.penStyle, mCGS.lineWidth,
                 host_.canvas().painter->testRenderHint(QPainter::Antialiasing) ? 1 : 0);
  key += fileStamp(host_.paletteFilePath(m.palette)) + "\n";
  return key + layerSetsKey(mapContext(), 0, kMapLayerSetCount - 1, 1);
}

void Views::drawMapOverlays(QPainter* p, int n, int colourRamp, bool drawn) {
  const ViewModel& model = viewModel();
  const MapSettings& m = model.map;
  LoadPaletteFile(host_.paletteFilePath(m.palette).c_str());
  if (host_.drawingForOutput() && n > 0) {
    const WindowParams w = getWindowParams(model, host_.viewMode(), n, false);
    fillWindowBackground(p, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                         w.yMax, w.yLength, w.yOffset);
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
  }
  const MapDrawContext context = mapContext();
  for (int set = 2; set < kMapLayerSetCount; ++set) writePSOverlays(p, nullptr, context, n, set, colourRamp, drawn);
}

void Views::drawMapDecorations(QPainter* p, int n, bool overCachedMap) {
  const ViewModel& model = viewModel();
  const MapSettings& m = model.map;
  const int mode = host_.viewMode();
  const bool output = host_.drawingForOutput() != 0;
  const int axis = n > 0 ? model.window(mode, n).axisColor : m.axisColor;
  const int grid = n > 0 ? model.window(mode, n).gridOn : m.gridOn;
  const int labels = m.projection == 0 || grid ? 1 : 0;
  LoadPaletteFile(host_.paletteFilePath(m.palette).c_str());
  const WindowParams w = getWindowParams(model, mode, n, false);
  if (output)
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
  const MapDrawContext context = mapContext();
  // The coastline goes over the stations and every layer set; it is drawn
  // once, and the cached map keeps it.
  if (!overCachedMap && m.layerCount[kLayerKindCoastlines] > 0) {
    const MapLayer& coast = model.layerSets.layers[kLayerKindCoastlines][0];
    const int colour =
        autoLayerLineColor(coast.lineColor, 0, m.layerCount[kLayerKindCoastlines], kLayerKindCoastlines, 1);
    if (colour >= 0) {
      SetColor(colour);
      SetLineStyle(coast.lineStyle);
      float page = 0.0f;
      mCGS.lineWidth = bromlet::PixelLineWidth(coast.lineWidth, &page);
      DrawWorld(p, nullptr, context.layerFilePath("", coast.fileName).c_str(), m.lonMin, m.lonMax, m.latMin, m.latMax,
                w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset, 0, 1);
    }
  }
  if (!overCachedMap && !output)
    fillWindowBackground(p, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                         w.yMax, w.yLength, w.yOffset);
  if (axis > -1)
    DrawMapFrame(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                 w.yMax, w.yLength, w.yOffset, mCGS.dfltFontSize * 0.84f, axis, grid, labels);
  if (n == 0 && m.drawColorBar) writePSMapColorBar(p, nullptr, context);
  mCGS.frameText = 0;
  SetDoFill(p, 0);
  mCGS.frameAfterContour = 1;
  const float stampSize = 0.65f * static_cast<float>(DfltFontSize(w.xLength, w.yLength));
  writePSStamp(p, nullptr, host_.applicationName().c_str(), stampSize, axis);
}

void Views::drawStationMap(QPainter* p, int full) {
  if (full) {
    fullMapPass(p);
  } else {
    const int mode = host_.viewMode();
    if (mode < kViewSurface || collection_.validCount < 1 || noDataWindowShown) lightMapPass(p);
  }
  commonMapTail(p);
}

void Views::fullMapPass(QPainter* p) {
  RCollection& c = collection_;
  CollectionHost& host = c.host();
  ViewModel& model = viewModel();
  MapSettings& m = model.map;
  host.startProgress(std::string(kMapCaption) + "     ESC aborts");
  setupWindowProjection(model, c, host_.viewMode(), 0, true);
  const float extent = m.projXMax - m.projXMin;
  for (int v : {c.lonVar, c.latVar}) {
    c.vars[v].width = 8;
    c.vars[v].decimals = bromlet::dfltNDecimals(extent, 0.5f, 2.5f, 30.0f, 400.0f);
  }
  c.isoValues.clear();
  c.isoValuesValid = 0;
  for (ISOSURVAR& iso : c.isoVars) {
    iso.valid = 0;
    iso.dirty = 1;
  }
  c.hasSection = 0;
  c.clearValidStations();
  resetWindows(0);
  RCanvas& canvas = host_.canvas();
  ink_[0].begin(canvas, inkRegion(0), inkScratch_);
  drawMapBase(p);
  host_.canvas().repaint();
  m.painted = 1;

  SetColor(m.dotColor);
  SetDoFill(p, 1);
  mCGS.lineWidth = 1;
  MapPassControl control(host, host_.canvas());
  runStationPass(c, m, p, control);
  host_.canvas().repaint();
  drawMapDecorations(p, 0, false);
  host.endProgress();
  ink_[0].end(canvas);
  cacheMapImage(p);
  c.validCruiseCount = c.makeCruiseTable(0);
  host_.setRunState(kRunIdle);
  if (!host.abortFlag()) m.redraw = 0;
  if (c.stationCount > 0 && c.validCount == 0)
    platform::showMessage(platform::MessageIcon::Information, kMapCaption,
                          "No Valid Station Found!\n\nUse\n Configuration->Selection Criteria to Open Criteria\n\nor "
                          "select\n Global Map from the Map-Menu.");
  if (c.validCount == 0) c.pickedCount = 0;
  c.currentSample = 0;
  c.currentIndex = c.validCount > 0 ? 1 : -1;
  // The section follows the stations the selection lets through now.
  if (c.validCount > 0 && host_.viewMode() == kViewSection) reloadSection();
}

void Views::cacheMapImage(QPainter*) {
  const MapSettings& m = viewModel().map;
  const QRect viewport(QPoint(m.pixelBox[0], m.pixelBox[1]), QPoint(m.pixelBox[2], m.pixelBox[3]));
  collection_.host().startProgress("Storing pixmap...");
  mapImage_ = host_.canvas().pixmap->copy(viewport);
  collection_.host().endProgress();
}

void Views::pasteCachedStationMap(QPainter* p) {
  if (mapImage_.isNull() || !p) return;
  const MapSettings& m = viewModel().map;
  ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm,
                m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm, 0);
  p->drawImage(QPoint(m.pixelBox[0], m.pixelBox[1]), mapImage_);
  ClipVWP(p, 1);
}

void Views::lightMapPass(QPainter* p) {
  MapSettings& m = viewModel().map;
  const int mode = host_.viewMode();
  RCanvas& canvas = host_.canvas();
  const bool onCanvas = p == canvas.painter;
  if (onCanvas) {
    ink_[0].takeOff(canvas);
    ink_[0].begin(canvas, inkRegion(0), inkScratch_);
  }
  useMapUserSystem(p);
  pasteCachedStationMap(p);
  drawMapDecorations(p, 0, !mapImage_.isNull());
  if ((mode == kViewMap || (mode == kViewStation && !noDataWindowShown)) && collection_.pickedCount != 0) {
    RStation work;
    writePSStationPositions(p, nullptr, mapContext(), collection_, work, 0);
  }
  writePSSectionOutline(p, nullptr, viewModel(), collection_);
  drawWindowGObjects(p, nullptr, 0, 1, 1, objectCommands_->objectScene());
  if (onCanvas) ink_[0].end(canvas);
  m.painted = 1;
  m.redraw = 0;
}

int Views::markGazetteerFeatures(QPainter* p) {
  const MapSettings& m = viewModel().map;
  bromlet::Gazetteer& gazetteer = currentGazetteer();
  applyGazetteerSettings(viewModel().gazetteer, gazetteer);
  useMapUserSystem(p);
  return GazetteerMarkFeatures(p, &gazetteer, m.lonMin, m.lonMax, m.latMin, m.latMax);
}

void Views::commonMapTail(QPainter* p) {
  if (host_.gazetteerShown()) markGazetteerFeatures(p);
  drawWindowGObjects(p, nullptr, -1, 1, 1, objectCommands_->objectScene());
  collection_.host().showStateHint(noDataWindowShown ? 2 : 0);
  collection_.loadStation(collection_.currentIndex, collection_.currentSample);
  host_.canvas().repaint();
}

void Views::markCruiseStations(int k) {
  QPainter* p = &canvasPainter();
  useMapUserSystem(p);
  ClipVWP(p, 1);
  lightMapPass(p);
  RCollection& c = collection_;
  if (k < 0 || k >= static_cast<int>(c.cruises.size())) {
    host_.canvas().repaint();
    return;
  }
  const MapSettings& m = viewModel().map;
  const int r = std::max(1 + static_cast<int>(0.05f * mCGS.sizeScale * VX.pixPerPage * m.dotSize), 1);
  const int colour = mCGS.colorIndex[0];
  SetColor(12);
  CollectionHost& host = c.host();
  const std::string text = host_.statusText();
  const int state = host_.runState();
  host.setStatusText("Identifying stations ...");
  host_.setRunState(kRunLongOperation);
  p->save();
  p->setPen(QPen(currentColor, 1));
  p->setBrush(currentColor);
  const CRUISEINFO& cruise = c.cruises[k];
  StationHeader h;
  StationHeaderScan headers(c, cruise.lastStation);
  for (int s = cruise.firstStation; s <= cruise.lastStation; ++s) {
    if (headers.read(s, h, nullptr) != 0) continue;
    if (std::string(h.cruise) != cruise.label || std::string(h.type) != cruise.type) continue;
    float x = m.lonMin < 0.0f && h.lon > m.lonMax ? h.lon - 360.0f : h.lon, y = h.lat;
    bromlet::Project(&x, &y);
    p->drawEllipse(QPoint(VX.pixel(x), VY.pixel(y)), r, r);
  }
  p->restore();
  SetColor(colour);
  host.setStatusText(text);
  host_.setRunState(state);
  host_.canvas().repaint();
}

void Views::markStationDot(float lon, float lat) {
  MapSettings& m = viewModel().map;
  if (!m.valid || !collection_.isOpen) return;
  QPainter* p = &canvasPainter();
  setupWindowProjection(viewModel(), collection_, host_.viewMode(), 0, false);
  useMapUserSystem(p);
  ClipVWP(p, 1);
  float x = m.lonMin < 0.0f && lon > m.lonMax ? lon - 360.0f : lon, y = lat;
  bromlet::Project(&x, &y);
  SetColor(12);
  SetDoFill(p, 1);
  DrawDots(p, &x, &y, 1, m.dotSize * 0.1f);
}

void Views::previewSectionBand(int show) {
  QPainter* p = &canvasPainter();
  useMapUserSystem(p);
  pasteCachedStationMap(p);
  if (show) {
    const int ready = collection_.hasSection;
    collection_.hasSection = 1;
    computeSectionBand(viewModel().section, viewModel().map);
    writePSSectionOutline(p, nullptr, viewModel(), collection_);
    collection_.hasSection = ready;
  }
  host_.canvas().repaint();
}

}  // namespace qel
