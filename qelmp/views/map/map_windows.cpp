// The map and the map-type windows: projection, background, the layer sets
// (the base of the map put back from a kept one where it is kept) and the
// frame, coastline, colour bar and stamp that decorate them.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <string>

#include "bromlet/axis_system.h"
#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/interactive.h"
#include "bromlet/projection.h"
#include "platform/cnumeric.h"
#include "qelmp/common/run_status.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/ink_extent_device.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/map/kept_overlay.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_base_cache.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {
namespace {

using platform::cformat;

// A negative colour means no background, and the pixels below stay. The fill relies on VX and VY,
// so the user system of the window must already be set.
void setWindowBackground(QPainter* p, int colour) {
  if (colour < 0 || !p) return;
  SetColor(colour);
  p->fillRect(QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)), currentColor);
}

}  // namespace

// The set-up comes first because the fill, the layers and the objects all use the projection, user
// system and clip it leaves behind. The objects follow the layers so that they lie over them.
void StationMapView::drawMapWindow(QPainter* p, int n, int colourRamp) {
  const int background = prepareMapWindow(p, n);
  drawBaseLayers(p, n, background, colourRamp, true);
  drawWindowGObjects(p, nullptr, n, 0, 1, objects_.objectScene());
}

// Takes the same set-up as drawMapWindow, but fillViewportExtent stands in for the background and
// the layers, so no layer set is drawn.
void StationMapView::drawMapWindowExtent(QPainter* p, int n) {
  prepareMapWindow(p, n);
  fillViewportExtent(*p);
  drawWindowGObjects(p, nullptr, n, 0, 1, objects_.objectScene());
}

// Returns the background colour, which the caller has to fill itself. The projection, the user
// system and the clip stay in force for the drawing that follows, and the pixel box and scales are
// written back into the model.
int StationMapView::prepareMapWindow(QPainter* p, int n) {
  ViewModel& model = model_;
  const int mode = run_.viewMode();
  const bool output = host_.drawingForOutput() != 0;
  setupWindowProjection(model, collection_, mode, n, true);
  // Stays 0 while the map is built; drawMapDecorations sets it to 1.
  mCGS.frameAfterContour = 0;
  const WindowParams w = getWindowParams(model, mode, n, false);
  UsrSys(p, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
  int background = 0;
  if (n > 0) {
    WindowSettings& window = model.window(mode, n);
    // Reads the user system that UsrSys has just set, so it must come after it. The
    // current-station crosses are placed with this box and these scales.
    bromlet::CopyRectPix(window.pixelBox, &window.xPixPerUser, &window.yPixPerUser);
    background = window.backgroundColor;
  } else {
    MapSettings& m = model.map;
    const float f = std::clamp(mCGS.dfltFontSize, 7.0f, 11.0f);
    // The font size is held between 7 and 11 first: a font of 12 at 40 pixels per page unit gives
    // 11 * 40 * 0.015 = 6.6, cut to 6. Drawing for output leaves the canvas's marker size alone.
    if (!output) host_.canvas().setMarkerSize(static_cast<int>(f * VX.pixPerPage * 0.015f));
    bromlet::CopyRectPix(m.pixelBox, &m.xPixPerUser, &m.yPixPerUser);
    background = m.backgroundColor;
  }
  // A map-type window uses the map's palette too.
  LoadPaletteFile(host_.paletteFilePath(model.map.palette).c_str());
  const MapSettings& m = model.map;
  // Output is clipped to the map window before anything is drawn. The screen is clipped to the
  // viewport alone, and drawMapDecorations calls fillWindowBackground there afterwards.
  if (output)
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
  else
    ClipVWP(p, 1);
  return background;
}

// With drawn false the pixels are already in place from a kept base. The steps still run, so that
// what they leave in the drawing state is there for later drawing.
void StationMapView::drawBaseLayers(QPainter* p, int n, int background, int colourRamp, bool drawn) {
  if (drawn) {
    setWindowBackground(p, background);
  } else if (background >= 0) {
    // Sets the colour that the fill would have set, without painting over the pasted base.
    SetColor(background);
  }
  const ViewModel& model = model_;
  if (windowShowsBaseLayers(model, run_.viewMode(), n)) {
    const MapDrawContext context = mapContext();
    // Sets 0 and 1 lie under the graphics objects of the window; the sets from 2 up are left to
    // drawMapOverlays.
    writePSOverlays(p, nullptr, context, n, 0, colourRamp, drawn);
    writePSOverlays(p, nullptr, context, n, 1, colourRamp, drawn);
  }
}

// Draws the base in the order background, sets 0 and 1, objects, remaining sets, or pastes it from
// a kept copy. prepareMapWindow must run before the key is made, because the key is read from the
// axes and the projection.
void StationMapView::drawMapBase(QPainter* p) {
  const int background = prepareMapWindow(p, 0);
  RCanvas& canvas = host_.canvas();
  // The order of the pixel limits is evened out, and the part beyond the canvas image is cut off,
  // so pasting and keeping stay within the image.
  const QRect rect =
      QRect(QPoint(VX.pix0, VY.pix1), QPoint(VX.pix1, VY.pix0)).normalized().intersected(canvas.pixmap->rect());
  // Kept only what covers its rectangle whole and alone: on the screen,
  // over an opaque background, no graphics object drawn between the sets.
  const bool keepable = p == canvas.painter && !host_.drawingForOutput() && background >= 0 &&
                        background < bromlet::kColorTableSize && !hasWindowGObjects(0, 0) && !rect.isEmpty();
  // The empty key is never looked up or stored, as both uses below test keepable first.
  const std::string key = keepable ? mapBaseKey(background, rect) : std::string();
  // Escape pressed by now leaves the layers out, as it does while they are drawn.
  const MapDrawContext context = mapContext();
  // Asking aborted() may process pending events, so an Escape still waiting is noticed before the
  // paste.
  const bool pasted = keepable && !context.aborted() && bases_.paste(key, *canvas.pixmap, rect);
  QElapsedTimer drawing;
  drawing.start();
  drawBaseLayers(p, 0, background, 1, !pasted);
  drawWindowGObjects(p, nullptr, 0, 0, 1, objects_.objectScene());
  drawMapOverlays(p, 0, 1, !pasted);
  // A base cut short by Escape may lack layers and must not be kept under a key that promises them
  // all. The drawing time is handed over in microseconds.
  if (keepable && !pasted && !run_.abortFlag()) bases_.keep(key, *canvas.pixmap, rect, drawing.nsecsElapsed() / 1000);
}

// Everything that decides where a point of the map lands on the canvas. Both the map base and the
// coastline outline begin their keys with it, so a moved, resized or reprojected map finds no old
// picture.
std::string StationMapView::mapPlacementKey() const {
  const auto axis = [](const bromlet::AxisSystem& a) {
    // The %a format writes a floating-point number exactly, in hexadecimal. Rounded decimals could
    // give two slightly different scales the same key.
    return cformat("%d %d %d %a %a %a %a %a %a %a %a %a %a", a.pixExtent, a.pix0, a.pix1, a.pageLength, a.pageMin,
                   a.pageMax, a.length, a.umin, a.umax, a.offset, a.pixPerPage, a.pixPerUser, a.userPerPage);
  };
  const MapSettings& m = model_.map;
  const bromlet::MapProjection& pr = bromlet::proj;
  return cformat("drawing %d\nx %s\ny %s\n", kMapPictureVersion, axis(VX).c_str(), axis(VY).c_str()) +
         cformat("projection %d %a %a, domain %a %a %a %a\n", pr.type, pr.centreLon, pr.centreLat, m.lonMin,
                 m.lonMax, m.latMin, m.latMax);
}

// Needs a background that is a valid index of Vcolor and a painter on the canvas, both of which
// drawMapBase tests before it asks for a key.
std::string StationMapView::mapBaseKey(int background, const QRect& rect) {
  const MapSettings& m = model_.map;
  const QImage& canvas = *host_.canvas().pixmap;
  std::string key = mapPlacementKey();
  key += cformat("canvas %dx%d %d, rect %d %d %d %d\n", canvas.width(), canvas.height(),
                 static_cast<int>(canvas.format()), rect.left(), rect.top(), rect.width(), rect.height());
  // The background goes in as its red, green and blue, not as its index, since another palette can
  // put another colour at the same index. Line style, width and smoothing change pixels as well.
  key += cformat("background %d,%d,%d, size %a, line %d %d, smoothed %d\n", Vcolor[background][0],
                 Vcolor[background][1], Vcolor[background][2], mCGS.sizeScale, mCGSCanvas.penStyle, mCGS.lineWidth,
                 host_.canvas().painter->testRenderHint(QPainter::Antialiasing) ? 1 : 0);
  key += fileStamp(host_.paletteFilePath(m.palette)) + "\n";
  // Covers the sets from 0 to the last with colour ramp 1, just what drawMapBase draws through
  // drawBaseLayers and drawMapOverlays.
  return key + layerSetsKey(mapContext(), 0, kMapLayerSetCount - 1, 1);
}

void StationMapView::drawMapOverlays(QPainter* p, int n, int colourRamp, bool drawn) {
  const ViewModel& model = model_;
  const MapSettings& m = model.map;
  LoadPaletteFile(host_.paletteFilePath(m.palette).c_str());
  // A map-type window in output gets its surroundings filled first. The clip to the map window is
  // set after the fill, so that it holds for the layer sets that follow.
  if (host_.drawingForOutput() && n > 0) {
    const WindowParams w = getWindowParams(model, run_.viewMode(), n, false);
    fillWindowBackground(p, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                         w.yMax, w.yLength, w.yOffset);
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
  }
  const MapDrawContext context = mapContext();
  // Ascending order matters: a later set is drawn over an earlier one.
  for (int set = 2; set < kMapLayerSetCount; ++set) writePSOverlays(p, nullptr, context, n, set, colourRamp, drawn);
}

// Finishes a map after its layers and stations. With overCachedMap the coastline and the filled
// surroundings are already in the pasted image and are skipped, while the frame, colour bar and
// stamp are drawn again.
void StationMapView::drawMapDecorations(QPainter* p, int n, bool overCachedMap) {
  const ViewModel& model = model_;
  const MapSettings& m = model.map;
  const int mode = run_.viewMode();
  const bool output = host_.drawingForOutput() != 0;
  const int axis = n > 0 ? model.window(mode, n).axisColor : m.axisColor;
  const int grid = n > 0 ? model.window(mode, n).gridOn : m.gridOn;
  // Projection 0 has labels with or without a grid; other projections have them only together with
  // the grid.
  const int labels = m.projection == 0 || grid ? 1 : 0;
  LoadPaletteFile(host_.paletteFilePath(m.palette).c_str());
  const WindowParams w = getWindowParams(model, mode, n, false);
  if (output)
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
  const MapDrawContext context = mapContext();
  // The coastline goes over the stations and every layer set; it is drawn
  // once, and the cached map keeps it.
  if (!overCachedMap && m.layerCount[kLayerKindCoastlines] > 0) drawCoastlineOutline(p, context, w);
  if (!overCachedMap && !output)
    fillWindowBackground(p, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                         w.yMax, w.yLength, w.yOffset);
  // An axis colour of -1 means no frame.
  if (axis > -1)
    DrawMapFrame(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                 w.yMax, w.yLength, w.yOffset, mCGS.dfltFontSize * 0.84f, axis, grid, labels);
  // The colour bar belongs to the map itself, number 0; map-type windows do not get one here.
  if (n == 0 && m.drawColorBar) writePSMapColorBar(p, nullptr, context);
  mCGS.frameText = 0;
  SetDoFill(p, 0);
  mCGS.frameAfterContour = 1;
  const float stampSize = 0.65f * static_cast<float>(DfltFontSize(w.xLength, w.yLength));
  writePSStamp(p, nullptr, host_.applicationName().c_str(), stampSize, axis);
}

// Laid from a kept picture, the outline costs no projecting and stroking of
// the world's coastline at every full pass: a map drawn again shows the
// same pixels, and each kind of map window keeps its own picture.
void StationMapView::drawCoastlineOutline(QPainter* p, const MapDrawContext& context, const WindowParams& w) {
  const MapSettings& m = context.model.map;
  // The first coastline layer alone supplies the file and line settings of the outline. The caller
  // has checked that there is one.
  const MapLayer& coast = context.model.layerSets.layers[kLayerKindCoastlines][0];
  const int colour = autoLayerLineColor(coast.lineColor, 0, m.layerCount[kLayerKindCoastlines], kLayerKindCoastlines, 1);
  if (colour < 0 || !p) return;
  SetColor(colour);
  SetLineStyle(coast.lineStyle);
  float page = 0.0f;
  // Colour, line style and width must be set before the key is put together, because the key reads
  // them back from the drawing state.
  mCGS.lineWidth = bromlet::PixelLineWidth(coast.lineWidth, &page);
  const std::string path = context.layerFilePath("", coast.fileName);
  // Draws on the painter it is handed, which need not be p.
  const auto draw = [&](QPainter& on) {
    DrawWorld(&on, nullptr, path.c_str(), m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength,
              w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset, 0, 1);
  };
  // Pictures are kept for the screen canvas only; other targets pass a null store.
  const bool screen = p == host_.canvas().painter && !host_.drawingForOutput();
  const std::string key =
      mapPlacementKey() +
      cformat("window %a %a %a %a %a %a %a %a\n", w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength,
              w.yOffset) +
      fileStamp(path) +
      cformat("\nline %d,%d,%d %d %d\n", currentColor.red(), currentColor.green(), currentColor.blue(),
              mCGSCanvas.penStyle, mCGS.lineWidth);
  // The key holds the placement, the window, the stamp of the coastline file and the look of the
  // line, so a change in one of them asks for a new picture.
  drawKeptOverlay(*p, screen ? &outlines_ : nullptr, key, draw);
}

}  // namespace qel
