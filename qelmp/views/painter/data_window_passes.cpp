// The plot passes of the data windows: the window loop shared by every view
// mode, the passes of the SCATTER, SECTION, SURFACE and STATION windows and
// the profiles of the STATION windows.
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>

#include "bromlet/constants.h"
#include "bromlet/objective_analysis.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/map/station_map_view.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/windows/profile_style.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/views/windows/window_field_data.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

// Appended to the title of each pass in runWindowPass, so the leading blanks keep it apart from
// that title.
constexpr char kEscAborts[] = "     ESC aborts";

// The first character of the type alone decides. drawProfiles gives such stations their symbol
// whatever the profile line width.
bool isBottleStation(const RStation& s) { return s.header.type[0] == 'B'; }

}  // namespace

DataWindowPainter::DataWindowPainter(ViewHost& host, RunStatus& run, RCollection& collection, ViewModel& model,
                                     CurrentStation& current, StationMapView& map, GObjectScreen& objects,
                                     const PageOrigin& pageOrigin)
    : host_(host),
      run_(run),
      collection_(collection),
      variables_(collection.variables()),
      collectionHost_(collection.host()),
      model_(model),
      current_(current),
      map_(map),
      objects_(objects),
      pageOrigin_(pageOrigin) {}

// The palette lookup captures this painter, so the result must not be used after the painter is
// gone.
WindowOutput DataWindowPainter::windowOutput() const {
  return WindowOutput{model_,
                      collection_,
                      variables_,
                      current_.picked(),
                      run_,
                      run_.viewMode(),
                      host_.coastDataDir(),
                      [this](const std::string& name) { return host_.paletteFilePath(name); },
                      host_.applicationName(),
                      pageOrigin_.x,
                      pageOrigin_.y};
}

void DataWindowPainter::canvasCleared() {
  noWindowShown_ = 1;
  profileStyle_ = ProfileStyle{};
}

// Validity is not looked at, so the count can exceed the number of windows a pass draws. A mode
// outside the four gives 0, before windowCounts is indexed with it.
int DataWindowPainter::countWindowsToRedraw(int mode) const {
  if (mode < kViewStation || mode > kViewSurface) return 0;
  int n = 0;
  for (int k = 1; k <= model_.windowCounts[mode]; ++k) n += model_.window(mode, k).redraw != 0;
  return n;
}

void DataWindowPainter::runWindowPass(QPainter* p, int annotate, const PassSteps& steps,
                                      void (DataWindowPainter::*drawWindow)(QPainter*, int, WindowSettings&)) {
  CollectionHost& host = collection_.host();
  // The loop goes by the current view mode, while the passes that call it count the windows of one
  // fixed mode. A pass must therefore be started while its own mode is the current one.
  const int mode = run_.viewMode();
  run_.startProgress(std::string(steps.title) + kEscAborts);
  int progress = steps.start;
  RCanvas& canvas = host_.canvas();
  // Painting on a printer or a picture must leave the record of what the canvas holds as it is, so
  // the ink is noted for the canvas painter alone.
  const bool onCanvas = p == canvas.painter;
  for (int i = 0; i < model_.windowCounts[mode]; ++i) {
    // The model numbers windows from 1, while the drawing methods take the index from 0; window 1
    // is i = 0 here and slot 1 of ink_.
    WindowSettings& w = model_.window(mode, i + 1);
    if (w.valid && w.redraw && !run_.abortFlag()) {
      beginDataWindow(p, nullptr, i, w);
      // Moves on for drawn windows only. Three SECTION windows with step 33 and start 0 show 33,
      // 66 and 99; an invalid one among them leaves the bar where it was.
      progress += steps.step;
      (this->*drawWindow)(p, i, w);
      drawWindowFrame(p, nullptr, i, w, annotate);
      // Comes after the frame, so that the frame and axes are on the canvas too when the ink of
      // the window is closed.
      if (onCanvas) ink_[static_cast<size_t>(i) + 1].end(canvas);
    }
    run_.setProgress(progress);
    // Pending events are handled between windows so that a request to abort can come in. The test
    // after it leaves the loop by break, not return, because endProgress must still follow
    // startProgress.
    host.processPendingEvents();
    if (run_.abortFlag()) break;
  }
  run_.endProgress();
}

// Serves the SCATTER, SECTION and SURFACE passes alike: the gridding and contour levels are looked
// up by the current mode, with the number counted from 1.
void DataWindowPainter::drawScatterWindow(QPainter* p, int index, WindowSettings& w) {
  const int mode = run_.viewMode();
  plotDataWindow(p, nullptr, index, w, model_.griddingOf(mode, index + 1), model_.levelsOf(mode, index + 1));
}

void DataWindowPainter::plotScatterWindows(QPainter* p, int annotate) {
  const int n = countWindowsToRedraw(kViewScatter);
  if (n == 0) return;
  // A single window takes its points from the stations that the ranges
  // are found over, instead of reading them all again.
  const WindowSettings* single = nullptr;
  for (int k = 1; k <= model_.windowCounts[kViewScatter]; ++k) {
    const WindowSettings& w = model_.window(kViewScatter, k);
    // A second match sets the pointer back to null, but a third would set it again. It is
    // therefore used only together with n == 1, which means that exactly one window is marked and
    // that it is valid.
    if (w.valid && w.redraw) single = single ? nullptr : &w;
  }
  gatheredFor_ = nullptr;
  gatheredInUse_ = 0;
  RStation& current = current_.station();
  // Room is asked for every sample of the collection, as the number of points is not known before
  // the stations are read. If the arrays cannot be had, the ranges are found alone and
  // gatheredFor_ stays null.
  if (n == 1 && single && bromlet::OAReusePoints(&windowPoints_, collection_.countSamples())) {
    findVariableRanges(collection_, current_, run_, model_.isoSurfaces, current, 100.0f, [&](const RStation& s) {
      gatheredInUse_ += addScatterStationPoints(*single, s, windowPoints_);
    });
    gatheredFor_ = single;
  } else {
    findVariableRanges(collection_, current_, run_, model_.isoSurfaces, current, 100.0f);
  }
  if (!run_.abortFlag() && collection_.selection.validCount != 0) {
    // One share more than there are windows, with the first already used up at the start. One
    // window gives step 50 and runs from 50 to 100; three give 25 and end at 50, 75 and 100.
    const int step = 100 / (n + 1);
    runWindowPass(p, annotate, {"Plotting Scatter Plots ...", step, step}, &DataWindowPainter::drawScatterWindow);
  }
  // The gathered points count for this pass only. Cleared on the aborted path too, so that a later
  // drawing of the same window does not take them for its own.
  gatheredFor_ = nullptr;
}

void DataWindowPainter::plotSectionWindows(QPainter* p, int annotate) {
  const int n = countWindowsToRedraw(kViewSection);
  // The test for n == 0 also guards the division of 100 by n below.
  if (n == 0 || current_.picked().count() == 0) return;
  runWindowPass(p, annotate, {"Plotting Section ...", 100 / n, 0}, &DataWindowPainter::drawScatterWindow);
}

void DataWindowPainter::plotIsoSurfaceWindows(QPainter* p, int annotate) {
  host_.clearDisplay();
  MapSettings& map = model_.map;
  // Runs before the windows are counted, so a painted map leaves the canvas even when no window is
  // to be drawn. Resetting painted keeps later calls from clearing the canvas again until a map
  // has been painted.
  if (map.painted) {
    forgetGObjectBackgrounds();
    host_.canvas().clear();
    noWindowShown_ = 1;
    host_.setCanvasCleared(1);
    map.painted = 0;
  }
  const int n = countWindowsToRedraw(kViewSurface);
  if (n == 0 || collection_.selection.validCount == 0) return;
  runWindowPass(p, annotate, {"Plotting Iso-Surfaces ...", 100 / n, 0}, &DataWindowPainter::drawScatterWindow);
}

// Without picked stations the windows still get their frames and axes,
// ranged on the current station, whose profile the overlay draws in them.
void DataWindowPainter::plotStationWindows(QPainter* p, int annotate) {
  const int n = countWindowsToRedraw(kViewStation);
  if (n == 0 || collection_.selection.validCount < 1) return;
  // The ranges are searched only when no station is picked and a window to be drawn has an axis
  // without a range.
  if (current_.picked().count() < 1 && hasUnsetAxis(kViewStation)) {
    auto work = std::make_unique<RStation>();
    findVariableRanges(collection_, current_, run_, model_.isoSurfaces, *work, 12.5f);
  }
  collection_.setVariablesToLoad(0, nullptr, nullptr);
  runWindowPass(p, annotate, {"Plotting Station(s) ...", 100 / n, 0}, &DataWindowPainter::drawProfileWindow);
}

// Only the lower ends are tested, where xmiss stands for a range not set. The mode indexes
// windowCounts unchecked, so it must be one of the four window modes.
bool DataWindowPainter::hasUnsetAxis(int mode) const {
  for (int k = 1; k <= model_.windowCounts[mode]; ++k) {
    const WindowSettings& w = model_.window(mode, k);
    if (w.valid && w.redraw && (w.xMin == bromlet::xmiss || w.yMin == bromlet::xmiss)) return true;
  }
  return false;
}

void DataWindowPainter::drawProfileWindow(QPainter* p, int, WindowSettings& w) { drawProfiles(p, nullptr, w); }

// One curve per picked station in the cycle of symbols, colours and fill;
// a station lacking a variable still takes its turn in the cycle.
void DataWindowPainter::drawProfiles(QPainter* p, PostScriptStream* ps, WindowSettings& w) {
  // Variable numbers can carry a sign; the bare number is needed to index start and to ask for the
  // variable.
  const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
  // Starting afresh for each window gives the k-th picked station the same style in all of them.
  profileStyle_ = ProfileStyle{};
  auto work = std::make_unique<RStation>();
  PickedStations& picked = current_.picked();
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry entry;
    // The result is kept instead of skipping at once, because the style must advance first. If the
    // second of three picks cannot be read, the third still gets the third style.
    const bool read = picked.read(k, entry) && collection_.readStation(entry.station, work.get(), 1) == 0;
    const int colour = profileStyle_.next();
    SetColor(colour);
    if (p) SetDoFill(p, profileStyle_.filled);
    if (ps) {
      PSSetColor(ps, colour);
      ps->write(profileStyle_.filled ? "/fill? true def\n" : "/fill? false def\n");
    }
    if (!read || !stationHasVariable(*work, xv) || !stationHasVariable(*work, yv)) continue;
    // Stations of other types get their symbol only with a negative line width: a width of 2
    // passes symbol 0, a width of -1 the symbol of the cycle.
    const int symbol = isBottleStation(*work) || w.profileLineWidth < 0 ? profileStyle_.symbol : 0;
    const int samples = work->count[1];
    if (samples < 1) continue;
    ClipVWP(p, 1);
    // Set for PostScript as well, where SetDoFill above is not called.
    mCGS.doFill = profileStyle_.filled;
    // All variables lie in one array and start tells where each begins. The pointers lead into
    // work, which the next turn of the loop reads over.
    const float* x = work->values.data() + work->start[xv];
    const float* y = work->values.data() + work->start[yv];
    DrawCurve(p, ps, x, y, samples, bromlet::xmiss, symbol, w.symbolSize, w.profileLineWidth);
  }
}

}  // namespace qel
