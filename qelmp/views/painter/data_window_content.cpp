// The opening of a data window and its data: the rectangle a redraw erases
// and where its drawing may reach, the user system, palette and background
// or the base map, and the points or the gridded field of a SCATTER,
// SECTION or SURFACE window.
#include <QPainter>
#include <QRect>
#include <string>

#include "bromlet/colormap.h"
#include "bromlet/colour_table.h"
#include "bromlet/interactive.h"
#include "bromlet/objective_analysis.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/canvas_ink.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/fields.h"
#include "qelmp/draw/ink_extent_device.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/geometry/decoration_room.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/layout/window_rects.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/redraw/redraw_marks.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/windows/window_field_data.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/views/windows/window_statistics.h"
#include "qelmp/views/windows/window_symbols.h"

namespace qel {
namespace {

constexpr int kMaxGridColumns = 500;

}  // namespace

QRect DataWindowPainter::ownRect(int n) const {
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  if (n == 0) return mapPixelRect(model_.map).intersected(canvas);
  const WindowSettings& w = model_.window(run_.viewMode(), n);
  return w.xLengthCm > 0.0f && w.yLengthCm > 0.0f ? windowPixelRect(w).intersected(canvas) : QRect();
}

QRect DataWindowPainter::inkRegion(int n) const {
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  const int mode = run_.viewMode();
  QRect own = ownRect(n);
  // A window not drawn before is placed by its set-up, after the drawing
  // has begun: its region is round the place the set-up gives it, not the
  // whole canvas.
  if (own.isEmpty() && n > 0 && !isMapWindow(model_, mode, n)) {
    WindowSettings placed = model_.window(mode, n);
    placeWithDecorations(model_, mode, n, placed);
    if (placed.xLengthCm > 0.0f && placed.yLengthCm > 0.0f) own = windowPixelRect(placed).intersected(canvas);
  }
  return inkRegionAround(own, canvas);
}

void DataWindowPainter::eraseOverlappingWindows(QPainter* p, int index) {
  const int mode = run_.viewMode();
  const QRect own = ownRect(index + 1);
  for (int j = index + 2; j <= model_.windowCounts[mode]; ++j) {
    WindowSettings& later = model_.window(mode, j);
    const QRect rect = ownRect(j);
    if (later.painted && rect.intersects(own)) drawWindowRect(p, later, j, rect, host_.drawingForOutput());
  }
}

void DataWindowPainter::beginDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& w) {
  const int mode = run_.viewMode();
  const int n = index + 1;
  const bool gridded = w.plotMode == 1 || w.plotMode == 2;
  if (w.plotMode == 3) w.plotMode = 0;
  const std::string palette = host_.paletteFilePath(w.palette);
  bromlet::CMapInitialize(w.zMin, w.zMax, w.colorStretchLow, w.colorStretchHigh);
  if (p) {
    eraseOverlappingWindows(p, index);
    drawWindowRect(p, w, n, ownRect(n), host_.drawingForOutput());
    // What the last drawing of the window left beyond that rectangle goes too.
    if (p == host_.canvas().painter) {
      CanvasInk& ink = ink_[static_cast<size_t>(n)];
      ink.takeOff(host_.canvas());
      ink.begin(host_.canvas(), inkRegion(n), map_.inkScratch());
    }
    RedrawRequest changed;
    autoRangeWindow(model_, collection_, mode, index, w, changed);
    markForRedraw(model_, changed, mode);
  }
  if (ps) ps->write(platform::cformat("\n%%%%PS-WINDOW: QEL4.0_Window_%d begin\n", n));
  if (isMapWindow(model_, mode, n)) {
    if (p) {
      mCGS.frameAfterContour = 0;
      if (extentsOnly_)
        map_.drawMapWindowExtent(p, n);
      else
        map_.drawMapWindow(p, n, 0);
      LoadPaletteFile(palette.c_str());
    }
    if (ps) {
      writePSBaseMap1(ps, windowOutput(), n, 0);
      LoadPaletteFile(palette.c_str());
      PSPalette(ps);
    }
  } else {
    setupWindowProjection(model_, collection_, mode, n, true);
    mCGS.clipToViewport = 1;
    SetupUsrSys(w.xMin, w.xMax, w.xLengthCm, w.xOffsetCm, w.yMin, w.yMax, w.yLengthCm, w.yOffsetCm);
    if (p) {
      UsrSys(p, w.xMin, w.xMax, w.xLengthCm, w.xOffsetCm, w.yMin, w.yMax, w.yLengthCm, w.yOffsetCm);
      bromlet::CopyRectPix(w.pixelBox, &w.xPixPerUser, &w.yPixPerUser);
      LoadPaletteFile(palette.c_str());
    }
    if (ps) {
      mCGS.dfltFontSize = static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm));
      PSUsrSys(ps, "/frame? true def 0 setgray\n", w.xMin, w.xMax, w.xLengthCm, w.xOffsetCm + pageOrigin_.x, w.yMin,
               w.yMax, w.yLengthCm, w.yOffsetCm + pageOrigin_.y);
      LoadPaletteFile(palette.c_str());
      PSPalette(ps);
    }
    writePSWindowBackground(p, ps, w.backgroundColor);
    if (p && extentsOnly_) fillViewportExtent(*p);
    if (w.backgroundColor >= 0) {
      if (p) drawWindowGObjects(p, nullptr, n, 0, 1, objects_.objectScene());
      if (ps) drawWindowGObjects(nullptr, ps, n, 0, 0, objects_.objectScene());
    }
    // A gridded field would cover the bottom: the frame draws it over the field.
    if (mode == kViewSection && w.xVar == 0 && !gridded && !extentsOnly_)
      writePSSectionTopography(p, ps, collection_.variables(), model_.section, &w);
  }
  if (p) {
    w.painted = 1;
    noWindowShown_ = 0;
    host_.setCanvasCleared(0);
  }
}

void DataWindowPainter::plotDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& w,
                                       const GriddingProperties& grid, const ContourLevelDef* levels) {
  const int mode = run_.viewMode();
  if (mode < kViewScatter) return;
  // The grid and the scaled coordinates are allocated only for a gridded
  // window: symbols and statistics need the points alone.
  bromlet::OASet& set = windowPoints_;
  int inUse = 0;
  if (mode == kViewScatter && gatheredFor_ == &w) {
    inUse = gatheredInUse_;
    gatheredFor_ = nullptr;
  } else {
    if (!bromlet::OAReusePoints(&set, collection_.countSamples())) return;
    inUse = readWindowFieldData(collection_, current_.picked(), model_.isoSurfaces, mode, w, set);
  }
  // A window without data is drawn as symbols this time; the plot mode the
  // user chose is kept for the next time.
  WindowSettings shown = w;
  if (inUse == 0) shown.plotMode = 0;
  const bool gridded = shown.plotMode == 1 || shown.plotMode == 2;
  if (gridded && !OAAllocGrid(&set, w.xLengthCm, w.yLengthCm, kMaxGridColumns)) return;
  if (gridded) {
    const std::string zLabel = getWindowZLabel(collection_.variables(), mode, w);
    const std::string xLabel = windowVariableLabel(collection_.variables(), mode, w.xVar);
    const std::string yLabel = windowVariableLabel(collection_.variables(), mode, w.yVar);
    if (setupWindowGrid(set, w, xLabel.c_str(), yLabel.c_str(), zLabel.c_str()) > 0)
      drawGriddedField(p, ps, set, index, w, grid, levels);
  } else {
    const WindowPointContext context{variables_, collectionHost_, run_, mode,
                                     isMapWindow(model_, mode, index + 1) != 0};
    plotWindowSymbols(p, ps, context, set, shown, grid);
  }
  if (p) calcWindowStatistics(model_.statistics[index], set, w);
}

}  // namespace qel
