// Picking with the mouse. In a data window the station and sample whose
// point lies nearest to a click become current; the candidates are the
// points the window shows: the picked stations (STATION, SECTION), the
// valid stations (SCATTER) or the iso-surface table (SURFACE). On the map
// the current station joins the picked stations, its label placed on the
// side of the click.
#include <QPoint>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "bromlet/constants.h"
#include "bromlet/projection.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/geometry/map_pixel.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/windows/station_picker.h"
#include "qelmp/views/windows/surface_table.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

// Limit along each axis, tested before the distance is squared: the sum of squares then stays
// below 50,000,000, which fits a 32-bit long.
constexpr long kPickReachPixels = 5000;

// The window's pixel mapping and the nearest candidate so far; a later
// candidate at the same distance wins.
class NearestSample {
 public:
  NearestSample(const WindowSettings& w, float xMin, float yMin, int x, int y)
      : w_(w), xMin_(xMin), yMin_(yMin), clickX_(x), clickY_(y) {}

  // Each accepted candidate lowers best_, so the last one accepted is the nearest. A point with a
  // missing coordinate has no place in the window and is passed over.
  void offer(float x, float y, float z, int station, int sample) {
    if (x == bromlet::xmiss || y == bromlet::xmiss || z == bromlet::xmiss) return;
    // Converts the value to a pixel before comparing. With xMin 10, 20 pixels per unit and
    // pixelBox[0] = 100, x = 12 lands on 140, and a click at 137 gives dx = 3.
    const long dx = static_cast<long>((x - xMin_) * w_.xPixPerUser + static_cast<float>(w_.pixelBox[0])) - clickX_;
    const long dy = static_cast<long>((y - yMin_) * w_.yPixPerUser + static_cast<float>(w_.pixelBox[3])) - clickY_;
    if (std::labs(dx) >= kPickReachPixels || std::labs(dy) >= kPickReachPixels || dx * dx + dy * dy > best_) return;
    best_ = dx * dx + dy * dy;
    station_ = station;
    sample_ = sample;
  }
  int station() const { return station_; }
  int sample() const { return sample_; }

 private:
  const WindowSettings& w_;
  float xMin_, yMin_;
  int clickX_, clickY_;
  // A squared distance: the starting value lets in points up to about 3162 pixels away.
  long best_ = 10000000;
  // List positions start at 1, so 0 tells pickWindowSample that nothing was found.
  int station_ = 0;
  int sample_ = 0;
};

// Every sample of a station read into work; x is fixed where the X variable
// is the section distance.
void offerSamples(NearestSample& nearest, const RStation& work, int xv, int yv, int zv, const float* xFixed,
                  int index) {
  for (int i = 0; i < work.count[1]; ++i)
    nearest.offer(xFixed ? *xFixed : work.getValue(xv, i, bromlet::xmiss), work.getValue(yv, i, bromlet::xmiss),
                  zv > 0 ? work.getValue(zv, i, bromlet::xmiss) : 1.0f, index, i);
}

void offerSurface(NearestSample& nearest, const RCollection& c, const IsoSurfaceValues& table, int xv, int yv,
                  int zv) {
  // rows() must come first: it proves the table large enough for the row index, which
  // SurfaceTableRow does not check. It does not look at table.valid, so that is tested here.
  const size_t count = table.valid ? SurfaceTableRow::rows(c.selection, c.variables(), table) : 0;
  for (size_t i = 0; i < count; ++i) {
    const SurfaceTableRow row(c.selection, c.variables(), table, i);
    nearest.offer(row.value(xv), row.value(yv), zv > 0 ? row.value(zv) : 1.0f, static_cast<int>(i) + 1, 0);
  }
}

// Label position code of a station at pixel (sx, sy) picked at (px, py).
int labelPositionCode(int sx, int sy, int px, int py) {
  // Pixel y grows downwards, so row 0 means a click below the station and row 2 one above it. For
  // a station at (100, 100) a click at (110, 100) gives column 2, row 1 and code 8; a click within
  // one pixel both ways gives the middle code 6.
  const int column = px <= sx - 2 ? 0 : px >= sx + 2 ? 2 : 1;
  const int row = py >= sy + 2 ? 0 : py <= sy - 2 ? 2 : 1;
  static constexpr int kCodes[3][3] = {{3, 1, 5}, {7, 6, 8}, {4, 2, 6}};
  return kCodes[row][column];
}

}  // namespace

StationPicker::StationPicker(RunStatus& run, RCollection& collection, ViewModel& model, CurrentStation& current,
                             std::function<void(const RedrawRequest& changed)> owe)
    : run_(run), collection_(collection), model_(model), current_(current), owe_(std::move(owe)) {}

void StationPicker::oweStationWindows() {
  RedrawRequest changed;
  changed.windows.markAll(kViewStation);
  owe_(changed);
}

void StationPicker::pickWindowSample(int x, int y, int window) {
  const int mode = run_.viewMode();
  if (mode < kViewStation || window < 1 || window > model_.windowCounts[mode]) return;
  RCollection& c = collection_;
  // Run state and status text are saved here and put back after the search, so there must be no
  // early return in between.
  const int state = run_.runState();
  run_.setRunState(kRunLongOperation);
  const std::string message = run_.statusText();
  run_.setStatusText("Selecting new current sample ...");

  const WindowSettings& w = model_.window(mode, window);
  int xVar = 0, yVar = 0, xv = 0, yv = 0;
  float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  getWindowAxisRange(model_, c, mode, window, 1, xVar, xv, xMin, xMax);
  getWindowAxisRange(model_, c, mode, window, 2, yVar, yv, yMin, yMax);
  // A sample lacking its Z value can still be picked where the window marks data points and is not
  // gridded; in other SCATTER, SECTION and SURFACE windows with a Z variable it is passed over.
  const bool useZ = mode != kViewStation && w.zVar != 0 &&
                    (model_.griddingOf(mode, window).markDataPoints == 0 || w.plotMode == 1 || w.plotMode == 2);
  const int zv = useZ ? std::abs(w.zVar) : 0;

  NearestSample nearest(w, xMin, yMin, x, y);
  if (mode == kViewSurface) {
    offerSurface(nearest, c, model_.isoSurfaces, xv, yv, zv);
  } else {
    auto work = std::make_unique<RStation>();
    const WindowAxes axes{w.xVar, w.yVar, w.zVar};
    // Narrows the loading of stations to the variables on this window's axes; the call with 0
    // after the loops takes that back for later readers.
    c.setVariablesToLoad(1, &axes, nullptr);
    if (mode == kViewScatter) {
      StationListEntry entry;
      for (int k = 1; k <= c.selection.validCount; ++k)
        if (c.readValidStation(k, entry) && c.readStation(entry.station, work.get(), 1) == 0)
          offerSamples(nearest, *work, xv, yv, zv, nullptr, k);
    } else {
      // Candidates are reported by listPosition, not by k, which counts within the picked
      // stations. A window along the section has no X variable to read, so entry.position serves
      // as x for all samples of a station.
      SelListEntry entry;
      PickedStations& picked = current_.picked();
      for (int k = 1; k <= picked.count(); ++k)
        if (picked.read(k, entry) && c.readStation(entry.station, work.get(), 1) == 0)
          offerSamples(nearest, *work, xv, yv, zv, xv == 0 ? &entry.position : nullptr, entry.listPosition);
    }
    c.setVariablesToLoad(0, nullptr, nullptr);
  }

  run_.setStatusText(message);
  run_.setRunState(state);
  // With no candidate the current station stays as it was.
  if (nearest.station() > 0) current_.select(c, nearest.station(), nearest.sample());
}

void StationPicker::addCurrentStationToSelList(int pickX, int pickY) {
  RCollection& c = collection_;
  const int current = current_.cursor().index;
  if (current < 1) return;
  StationListEntry listed;
  if (!c.readValidStation(current, listed)) return;
  const MapSettings& m = model_.map;
  const RStation& station = current_.station();
  const QPoint dot = mapPixel(m, station.header.lon, station.header.lat);
  const int code = labelPositionCode(dot.x(), dot.y(), pickX, pickY);
  current_.picked().append({current, listed.station, static_cast<float>(code), 0.0f});
  if (run_.viewMode() == kViewStation) {
    auto work = std::make_unique<RStation>();
    findVariableRanges(c, current_, run_, model_.isoSurfaces, *work, 12.5f);
    oweStationWindows();
  }
}

bool StationPicker::removeCurrentPickedStation() {
  // Matched by station number; 0 means that nothing was removed, and then no redraw is owed.
  // Unlike adding, a removal owes the STATION windows in whichever view mode is showing.
  if (current_.picked().removeStation(current_.station().number) == 0) return false;
  oweStationWindows();
  return true;
}

}  // namespace qel
