/*
 * Turns a dragged rectangle, a fixed enlargement or a colour-bar drag into new axis ranges. Each
 * command first reads the current ranges, which serve as starting values and as the test for no
 * change. X and Y go on through applyWindowRectangle, while Z is set directly. Touched windows are
 * collected in a RedrawRequest and passed to owe_; a command that returns 0 has set no range and
 * owes nothing.
 */
#include "qelmp/views/zoom_commands.h"

#include <cmath>

#include "bromlet/colormap.h"
#include "bromlet/interactive.h"
#include "bromlet/lifecycle.h"
#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/tools/interactive_tools.h"
#include "qelmp/views/view_host.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

// The X and Y ranges of window n with their variables.
struct AxisRanges {
  int xVar = 0, yVar = 0;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

bool readAxisRanges(const ViewModel& model, const RCollection& c, int mode, int n, AxisRanges& r) {
  // Window 0 passes in every mode. For a data window the mode is tested first, so windowCounts is
  // not indexed with a mode below kViewStation.
  if (n < 0 || n > kMaxWindows || (n > 0 && (mode < kViewStation || n > model.windowCounts[mode]))) return false;
  int absVar = 0;
  return getWindowAxisRange(model, c, mode, n, 1, r.xVar, absVar, r.x0, r.x1) != 0 &&
         getWindowAxisRange(model, c, mode, n, 2, r.yVar, absVar, r.y0, r.y1) != 0;
}

// The run state and the viewport-frame flag put back however a zoom ends.
class ZoomFrame {
 public:
  // Built before the ranges are read, so each later return, early or not, runs the destructor and
  // restores the run state.
  ZoomFrame(ViewHost& host, RunStatus& run) : run_(run), savedState_(run.runState()) {
    host.clearDisplay();
    mCGS.frameAfterContour = 0;
  }
  ~ZoomFrame() {
    run_.setRunState(savedState_);
    mCGS.frameAfterContour = 1;
  }
  // A copy would restore the state a second time when it is destroyed.
  ZoomFrame(const ZoomFrame&) = delete;
  ZoomFrame& operator=(const ZoomFrame&) = delete;

 private:
  RunStatus& run_;
  int savedState_;
};

}  // namespace

// A map-type window's rectangle is a projected one: it becomes the station
// map's domain, which every map-type window shows, and the picked stations
// (positioned on the old map) are dropped.
int ZoomCommands::applyWindowRectangle(int n, int xVar, int yVar, float x0, float x1, float y0, float y1) {
  ViewModel& model = model_;
  const int mode = run_.viewMode();
  const bool map = isMapWindow(model, mode, n) != 0;
  if (map) {
    // The corners are converted in place before they are used as ranges, because the map domain is
    // kept in longitude and latitude. Setting n to 0 then directs both range calls below to the
    // station map.
    if (model.map.projection > 0) projectedRectToLonLat(&x0, &x1, &y0, &y1);
    n = 0;
    current_.picked().clear();
  }
  RedrawRequest changed;
  computeWindowRange(model, collection_, mode, n, 1, xVar, x0, x1, 0, changed);
  computeWindowRange(model, collection_, mode, n, 2, yVar, y0, y1, 0, changed);
  owe_(changed);
  if (map) {
    // Computed after the range calls, so the centre follows the new limits: lonMin -40 and lonMax
    // 20 give -10.
    model.map.centerLon = 0.5f * (model.map.lonMin + model.map.lonMax);
    model.map.centerLat = 0.5f * (model.map.latMin + model.map.latMax);
  }
  return 1;
}

int ZoomCommands::zoomIntoWindow(int n, int kind) {
  if (kind != 0 && kind != 1) return 0;
  ViewModel& model = model_;
  const int mode = run_.viewMode();
  ZoomFrame frame(host_, run_);
  AxisRanges r;
  if (!readAxisRanges(model, collection_, mode, n, r)) return 0;
  setWindowCoordinates(model, mode, n);
  run_.setRunState(kRunZoom);
  // The drag works on copies, leaving r as the old rectangle to compare with.
  float x0 = r.x0, x1 = r.x1, y0 = r.y0, y1 = r.y1;
  // A quick rectangle released where it started is no rectangle.
  const bool accepted = kind == 0 ? ZoomViewPortQuick(bromlet::CM_Xpos, bromlet::CM_Ypos, &x0, &x1, &y0, &y1) == 1
                                  : ZoomViewPort(&x0, &x1, variableDecimals(variables_, mode, r.xVar), &y0, &y1,
                                                 variableDecimals(variables_, mode, r.yVar)) == bromlet::kKeyEnter;
  if (!accepted || (x0 == r.x0 && x1 == r.x1 && y0 == r.y0 && y1 == r.y1)) return 0;
  return applyWindowRectangle(n, r.xVar, r.yVar, x0, x1, y0, y1);
}

int ZoomCommands::zoomOutWindow(int n) {
  AxisRanges r;
  if (!readAxisRanges(model_, collection_, run_.viewMode(), n, r)) return 0;
  // One full span is added at each end: 10..20 has dx 10 and becomes 0..30. A reversed range keeps
  // its direction, since dx is negative: 20..10 becomes 30..0.
  const float dx = r.x1 - r.x0, dy = r.y1 - r.y0;
  const float x0 = r.x0 - dx, x1 = r.x1 + dx, y0 = r.y0 - dy, y1 = r.y1 + dy;
  // Ranges of zero span do not grow, so there is nothing to apply.
  if (x0 == r.x0 && x1 == r.x1 && y0 == r.y0 && y1 == r.y1) return 0;
  return applyWindowRectangle(n, r.xVar, r.yVar, x0, x1, y0, y1);
}

int ZoomCommands::zZoomWindow(int n) {
  ViewModel& model = model_;
  const int mode = run_.viewMode();
  ZoomFrame frame(host_, run_);
  int zVar = 0, absVar = 0;
  float z0 = 0, z1 = 0;
  AxisRanges r;
  // The map is refused here because it is window 0. zVar is tested last, after getWindowAxisRange
  // has filled it; 0 means there is no Z variable to zoom.
  if (n < 1 || !readAxisRanges(model, collection_, mode, n, r) ||
      !getWindowAxisRange(model, collection_, mode, n, 3, zVar, absVar, z0, z1) || zVar == 0)
    return 0;
  setWindowCoordinates(model, mode, n);
  float low = 0, high = 0;
  getWindowColorMapping(model, mode, n, low, high);
  bromlet::CMapInitialize(z0, z1, low, high);
  run_.setRunState(kRunColourZoom);
  // The limits are ordered for the drag, so a reversed range 30..5 starts as 5..30. The no-change
  // test below orders the old limits the same way; otherwise an untouched reversed range would
  // look changed.
  float zMin = std::fmin(z0, z1), zMax = std::fmax(z0, z1);
  if (ZoomColorBar(&zMin, &zMax, variableDecimals(variables_, mode, zVar)) != bromlet::kKeyEnter) return 0;
  if (zMin == std::fmin(z0, z1) && zMax == std::fmax(z0, z1)) return 0;
  RedrawRequest changed;
  computeWindowRange(model, collection_, mode, n, 3, zVar, zMin, zMax, 0, changed);
  owe_(changed);
  return 1;
}

}  // namespace qel
