// The plot passes of the data windows: the window loop shared by every view
// mode, the opening of a window, the data of the SCATTER, SECTION and
// SURFACE windows and the profiles of the STATION windows.
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "bromlet/colormap.h"
#include "bromlet/constants.h"
#include "bromlet/interactive.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/views/objects/object_commands.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/fields.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/views.h"
#include "qelmp/views/window_geometry.h"
#include "qelmp/views/windows/iso_surfaces.h"
#include "qelmp/views/windows/window_field_data.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/views/windows/window_ranges.h"
#include "qelmp/views/layout/window_rects.h"
#include "qelmp/views/windows/window_statistics.h"
#include "qelmp/views/windows/window_symbols.h"

namespace qel {
namespace {

constexpr char kEscAborts[] = "     ESC aborts";
constexpr int kMaxGridColumns = 500;

bool isBottleStation(const RStation& s) { return s.header.type[0] == 'B'; }


}  // namespace

// The palette lookup captures this, so the result must not outlive the Views object.
WindowOutput Views::windowOutput() const {
  return WindowOutput{viewModel(),
                      collection_,
                      host_.viewMode(),
                      host_.coastDataDir(),
                      [this](const std::string& name) { return host_.paletteFilePath(name); },
                      host_.applicationName(),
                      layoutDocument_->pageOrigin().x,
                      layoutDocument_->pageOrigin().y};
}

int Views::countWindowsToRedraw(int mode) const {
  if (mode < kViewStation || mode > kViewSurface) return 0;
  const ViewModel& model = viewModel();
  int n = 0;
  for (int k = 1; k <= model.windowCounts[mode]; ++k) n += model.window(mode, k).redraw != 0;
  return n;
}

void Views::plotViewModeWindows(QPainter* p, int annotate) {
  switch (host_.viewMode()) {
    case kViewStation: plotStationWindows(p, annotate); break;
    case kViewScatter: plotScatterWindows(p, annotate); break;
    case kViewSection:
      if (showsDataWindows()) plotSectionWindows(p, annotate);
      break;
    case kViewSurface:
      if (collection_.validCount == 0) break;
      // The table is calculated when first needed; if it is still not valid afterwards, no window
      // is drawn.
      if (!collection_.isoValuesValid) calcIsoSurfaceVars(collection_, viewModel(), collection_.host().currentStation());
      if (collection_.isoValuesValid) plotIsoSurfaceWindows(p, annotate);
      break;
    default: break;
  }
}

// A window that is due goes through three steps in fixed order: beginDataWindow sets ranges,
// colours and coordinates, drawWindow adds the data, and the frame comes last so that the data
// cannot cover it. Windows that are invalid or not due add nothing to the progress.
void Views::runWindowPass(QPainter* p, int annotate, const PassSteps& steps,
                          void (Views::*drawWindow)(QPainter*, int, WindowSettings&)) {
  CollectionHost& host = collection_.host();
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  host.startProgress(std::string(steps.title) + kEscAborts);
  int progress = steps.start;
  RCanvas& canvas = host_.canvas();
  // Ink is recorded for the canvas alone; beginDataWindow makes the same test before begin(), so
  // begin() and end() stay paired.
  const bool onCanvas = p == canvas.painter;
  for (int i = 0; i < model.windowCounts[mode]; ++i) {
    WindowSettings& w = model.window(mode, i + 1);
    if (w.valid && w.redraw && !host.abortFlag()) {
      beginDataWindow(p, nullptr, i, w);
      progress += steps.step;
      (this->*drawWindow)(p, i, w);
      writePSWindowFrame(p, nullptr, i, w, annotate);
      if (onCanvas) ink_[static_cast<size_t>(i) + 1].end(canvas);
    }
    host.setProgress(progress);
    // The abort flag may change while events are handled, so it is read again before the next
    // window.
    host.processPendingEvents();
    if (host.abortFlag()) break;
  }
  host.endProgress();
}

// The rectangle is cut to the canvas. A window without a length in cm yields an empty rectangle,
// which intersects nothing in eraseOverlappingWindows.
QRect Views::ownRect(int n) const {
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  const ViewModel& model = viewModel();
  if (n == 0) return mapPixelRect(model.map).intersected(canvas);
  const WindowSettings& w = model.window(host_.viewMode(), n);
  return w.xLengthCm > 0.0f && w.yLengthCm > 0.0f ? windowPixelRect(w).intersected(canvas) : QRect();
}

QRect Views::inkRegion(int n) const {
  const QRect canvas(0, 0, VX.pixExtent, VY.pixExtent);
  return inkRegionAround(ownRect(n), canvas);
}

void Views::drawScatterWindow(QPainter* p, int index, WindowSettings& w) {
  const int mode = host_.viewMode();
  ViewModel& model = viewModel();
  plotDataWindow(p, nullptr, index, w, model.griddingOf(mode, index + 1), model.levelsOf(mode, index + 1));
}

void Views::plotScatterWindows(QPainter* p, int annotate) {
  const int n = countWindowsToRedraw(kViewScatter);
  if (n == 0) return;
  // A single window takes its points from the stations that the ranges
  // are found over, instead of reading them all again.
  const WindowSettings* single = nullptr;
  for (int k = 1; k <= viewModel().windowCounts[kViewScatter]; ++k) {
    const WindowSettings& w = viewModel().window(kViewScatter, k);
    // A second match sets this back to null, but a third would set it again; the n == 1 test below
    // rules that case out.
    if (w.valid && w.redraw) single = single ? nullptr : &w;
  }
  gatheredFor_ = nullptr;
  gatheredInUse_ = 0;
  // If room for the points cannot be had, the ranges are searched without gathering and
  // plotDataWindow reads the points itself.
  if (n == 1 && single && bromlet::OAReusePoints(&windowPoints_, collection_.countSamples())) {
    findVariableRanges(collection_, collection_.host().currentStation(), 100.0f, [&](const RStation& s) {
      gatheredInUse_ += addScatterStationPoints(*single, s, windowPoints_);
    });
    // Set after the search, when the points and their count are complete; plotDataWindow compares
    // this address with the window it is given.
    gatheredFor_ = single;
  } else {
    findVariableRanges(collection_, collection_.host().currentStation(), 100.0f);
  }
  if (!collection_.host().abortFlag() && collection_.validCount != 0) {
    // One share of the progress goes to the range search: with three windows the step is 25, the
    // pass starts at 25 and ends at 100.
    const int step = 100 / (n + 1);
    runWindowPass(p, annotate, {"Plotting Scatter Plots ...", step, step}, &Views::drawScatterWindow);
  }
  // An aborted pass may not have used the points, and a later drawing must not take them for
  // current ones.
  gatheredFor_ = nullptr;
}

void Views::plotSectionWindows(QPainter* p, int annotate) {
  const int n = countWindowsToRedraw(kViewSection);
  if (n == 0 || collection_.pickedCount == 0) return;
  runWindowPass(p, annotate, {"Plotting Section ...", 100 / n, 0}, &Views::drawScatterWindow);
}

void Views::plotIsoSurfaceWindows(QPainter* p, int annotate) {
  host_.clearDisplay();
  MapSettings& map = viewModel().map;
  // While the map is still painted the whole canvas is cleared, even if no window turns out to be
  // due; painted = 0 keeps the next pass from clearing it again.
  if (map.painted) {
    forgetGObjectBackgrounds();
    host_.canvas().clear();
    noDataWindowShown = 1;
    host_.setCanvasCleared(1);
    map.painted = 0;
  }
  const int n = countWindowsToRedraw(kViewSurface);
  if (n == 0 || collection_.validCount == 0) return;
  runWindowPass(p, annotate, {"Plotting Iso-Surfaces ...", 100 / n, 0}, &Views::drawScatterWindow);
}

// Without picked stations the windows still get their frames and axes,
// ranged on the current station, whose profile the overlay draws in them.
void Views::plotStationWindows(QPainter* p, int annotate) {
  const int n = countWindowsToRedraw(kViewStation);
  if (n == 0 || collection_.validCount < 1) return;
  if (collection_.pickedCount < 1 && hasUnsetAxis(kViewStation)) {
    auto work = std::make_unique<RStation>();
    findVariableRanges(collection_, *work, 12.5f);
  }
  // drawProfiles reads stations with this load list in force, so a list narrowed to another
  // window's axes must not linger.
  collection_.setVariablesToLoad(0, nullptr, nullptr);
  runWindowPass(p, annotate, {"Plotting Station(s) ...", 100 / n, 0}, &Views::drawProfileWindow);
}

bool Views::hasUnsetAxis(int mode) const {
  const ViewModel& model = viewModel();
  for (int k = 1; k <= model.windowCounts[mode]; ++k) {
    const WindowSettings& w = model.window(mode, k);
    // A missing minimum marks the whole axis as unset; the maxima are not looked at.
    if (w.valid && w.redraw && (w.xMin == bromlet::xmiss || w.yMin == bromlet::xmiss)) return true;
  }
  return false;
}

void Views::drawProfileWindow(QPainter* p, int, WindowSettings& w) { drawProfiles(p, nullptr, w); }

// One curve per picked station in the cycle of symbols, colours and fill;
// a station lacking a variable still takes its turn in the cycle.
void Views::drawProfiles(QPainter* p, PostScriptStream* ps, WindowSettings& w) {
  const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
  // Starting the cycle afresh gives the k-th picked station the same style in each STATION window.
  // The ninth, for example, gets symbol 1, filled, in colour kProfileColors[8] = 12.
  profileStyle = ProfileStyle{};
  auto work = std::make_unique<RStation>();
  for (int k = 1; k <= collection_.pickedCount; ++k) {
    SelListEntry entry;
    const bool read = collection_.readPickedStation(k, entry) && collection_.readStation(entry.station, work.get(), 1) == 0;
    const int colour = profileStyle.next();
    SetColor(colour);
    if (p) SetDoFill(p, profileStyle.filled);
    if (ps) {
      PSSetColor(ps, colour);
      ps->write(profileStyle.filled ? "/fill? true def\n" : "/fill? false def\n");
    }
    if (!read || !stationHasVariable(*work, xv) || !stationHasVariable(*work, yv)) continue;
    // Bottle stations get symbols; other stations get them when profileLineWidth is negative, and
    // otherwise 0 is passed.
    const int symbol = isBottleStation(*work) || w.profileLineWidth < 0 ? profileStyle.symbol : 0;
    const int samples = work->count[1];
    if (samples < 1) continue;
    ClipVWP(p, 1);
    mCGS.doFill = profileStyle.filled;
    const float* x = work->values.data() + work->start[xv];
    const float* y = work->values.data() + work->start[yv];
    DrawCurve(p, ps, x, y, samples, bromlet::xmiss, symbol, w.symbolSize, w.profileLineWidth);
  }
}

// Painted windows with a higher number that share pixels with this one get their rectangle drawn
// again first. index counts from 0 and j is a window number: for index 0 the loop starts at window
// 2.
void Views::eraseOverlappingWindows(QPainter* p, int index) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
  const QRect own = ownRect(index + 1);
  for (int j = index + 2; j <= model.windowCounts[mode]; ++j) {
    WindowSettings& later = model.window(mode, j);
    const QRect rect = ownRect(j);
    if (later.painted && rect.intersects(own)) drawWindowRect(p, later, j, rect, host_.drawingForOutput());
  }
}

// Either p or ps may be null, and each step serves the output that is there. The order matters:
// ranges are settled before the coordinate system reads them, and background and objects go down
// before the data.
void Views::beginDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& w) {
  ViewModel& model = viewModel();
  const int mode = host_.viewMode();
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
      // The ink of the last drawing must be taken off before begin() starts recording anew in the
      // same object.
      ink.takeOff(host_.canvas());
      ink.begin(host_.canvas(), inkRegion(n), inkScratch_);
    }
    // Ranges must be settled before SetupUsrSys below. PostScript without a painter uses them as
    // they stand.
    autoRangeWindow(model, collection_, mode, index, w);
  }
  if (ps) ps->write(platform::cformat("\n%%%%PS-WINDOW: QEL4.0_Window_%d begin\n", n));
  // A map window skips the projection, background and objects of the other branch. The palette is
  // loaded after the map, so that the window's own is in force for the data.
  if (isMapWindow(model, mode, n)) {
    if (p) {
      mCGS.frameAfterContour = 0;
      stationMap_->drawMapWindow(p, n, 0);
      LoadPaletteFile(palette.c_str());
    }
    if (ps) {
      writePSBaseMap1(ps, windowOutput(), n, 0);
      LoadPaletteFile(palette.c_str());
      PSPalette(ps);
    }
  } else {
    setupWindowProjection(model, collection_, mode, n, true);
    mCGS.clipToViewport = 1;
    SetupUsrSys(w.xMin, w.xMax, w.xLengthCm, w.xOffsetCm, w.yMin, w.yMax, w.yLengthCm, w.yOffsetCm);
    if (p) {
      UsrSys(p, w.xMin, w.xMax, w.xLengthCm, w.xOffsetCm, w.yMin, w.yMax, w.yLengthCm, w.yOffsetCm);
      bromlet::CopyRectPix(w.pixelBox, &w.xPixPerUser, &w.yPixPerUser);
      LoadPaletteFile(palette.c_str());
    }
    if (ps) {
      mCGS.dfltFontSize = static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm));
      // Offsets on the page include the page origin: a window at 5 cm with the origin at 2 cm
      // starts at 7 cm.
      PSUsrSys(ps, "/frame? true def 0 setgray\n", w.xMin, w.xMax, w.xLengthCm, w.xOffsetCm + layoutDocument_->pageOrigin().x,
               w.yMin, w.yMax, w.yLengthCm, w.yOffsetCm + layoutDocument_->pageOrigin().y);
      LoadPaletteFile(palette.c_str());
      PSPalette(ps);
    }
    writePSWindowBackground(p, ps, w.backgroundColor);
    // With a negative background colour the objects are not drawn here. Otherwise they lie over
    // the background and under the data drawn later.
    if (w.backgroundColor >= 0) {
      if (p) drawWindowGObjects(p, nullptr, n, 0, 1, objectCommands_->objectScene());
      if (ps) drawWindowGObjects(nullptr, ps, n, 0, 0, objectCommands_->objectScene());
    }
    // A gridded field would cover the bottom: the frame draws it over the field.
    if (mode == kViewSection && w.xVar == 0 && !gridded)
      writePSSectionTopography(p, ps, collection_, model.section, &w);
  }
  if (p) {
    w.painted = 1;
    noDataWindowShown = 0;
    host_.setCanvasCleared(0);
  }
}

void Views::plotDataWindow(QPainter* p, PostScriptStream* ps, int index, WindowSettings& w,
                           const GriddingProperties& grid, const ContourLevelDef* levels) {
  const int mode = host_.viewMode();
  if (mode < kViewScatter) return;
  // The grid and the scaled coordinates are allocated only for a gridded
  // window: symbols and statistics need the points alone.
  bromlet::OASet& set = windowPoints_;
  int inUse = 0;
  // The gathered points hold for one drawing of that window; clearing the pointer makes a later
  // drawing read afresh.
  if (mode == kViewScatter && gatheredFor_ == &w) {
    inUse = gatheredInUse_;
    gatheredFor_ = nullptr;
  } else {
    // Makes room for as many points as the collection has samples; if that fails, the window gets
    // its frame but no data.
    if (!bromlet::OAReusePoints(&set, collection_.countSamples())) return;
    inUse = readWindowFieldData(collection_, mode, w, set);
  }
  // A window without data is drawn as symbols this time; the plot mode the
  // user chose is kept for the next time.
  WindowSettings shown = w;
  if (inUse == 0) shown.plotMode = 0;
  const bool gridded = shown.plotMode == 1 || shown.plotMode == 2;
  // Returning here also skips the statistics, which keep their former values.
  if (gridded && !OAAllocGrid(&set, w.xLengthCm, w.yLengthCm, kMaxGridColumns)) return;
  // A result of 0 or less from setupWindowGrid leaves the field undrawn, yet the statistics are
  // still worked out.
  if (gridded) {
    const std::string zLabel = getWindowZLabel(collection_, mode, w);
    const std::string xLabel = windowVariableLabel(collection_, mode, w.xVar);
    const std::string yLabel = windowVariableLabel(collection_, mode, w.yVar);
    if (setupWindowGrid(set, w, xLabel.c_str(), yLabel.c_str(), zLabel.c_str()) > 0)
      writePSGriddedField(p, ps, set, index, w, grid, levels);
  } else {
    const WindowPointContext context{collection_, mode, isMapWindow(viewModel(), mode, index + 1) != 0};
    plotWindowSymbols(p, ps, context, set, shown, grid);
  }
  // The point set is shared and refilled for the next window, so the statistics must be taken now.
  // PostScript output without a painter leaves them alone.
  if (p) calcWindowStatistics(viewModel().statistics[index], set, w);
}

}  // namespace qel
