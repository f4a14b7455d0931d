/*
 * Turns stations into the x and y values that a symbol set plots. makeSymbolSetLookup first reads
 * the valid-station list and the picked stations into a lookup, which the other functions then use
 * without reading those lists again. getStationWindowValues loads a station and appends its pairs,
 * leaving out data values that are missing, while stationHasWindowValues is a quick test on a
 * station already loaded. Points past the capacity are dropped silently.
 */
#include "qelmp/views/objects/symbol_set_values.h"

#include <algorithm>
#include <cstdlib>

#include "bromlet/constants.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr float kMissing = bromlet::xmiss;

float pickedDistance(const SymbolSetLookup& lookup, int station) {
  const auto at = lookup.distance.find(station);
  return at == lookup.distance.end() ? kMissing : at->second;
}

int validPosition(const SymbolSetLookup& lookup, int station) {
  return station >= 0 && static_cast<size_t>(station) < lookup.position.size()
             ? lookup.position[static_cast<size_t>(station)]
             : -1;
}

float isoValue(const StationSelection& selection, const IsoSurfaceValues& table, int var, int position) {
  // Values are stored variable by variable, one per valid station: variable 2 with 100 valid
  // stations and position 5 is entry 205.
  const size_t at =
      static_cast<size_t>(var) * static_cast<size_t>(selection.validCount) + static_cast<size_t>(position);
  // The sign test is needed besides the size test: position -1 wraps in the sum above, so variable
  // 2 of 100 stations would land on entry 199, another variable's value.
  return position >= 0 && at < table.values.size() ? table.values[at] : kMissing;
}

}  // namespace

void appendPoint(SymbolSetPoints& points, float x, float y) {
  if (points.count >= points.capacity) return;
  points.x[points.count] = x;
  points.y[points.count] = y;
  ++points.count;
}

SymbolSetLookup makeSymbolSetLookup(RCollection& c, PickedStations& picked) {
  SymbolSetLookup lookup;
  // One extra entry lets the highest number, stationCount, be used as an index; a station not in
  // the valid list keeps -1.
  lookup.position.assign(static_cast<size_t>(std::max(c.stationCount, 0)) + 1, -1);
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry e;
    // The list is read from 1 but positions count from 0, as isoValue expects: entry 1 gets
    // position 0.
    if (c.readValidStation(k, e) && e.station >= 0 && e.station <= c.stationCount)
      lookup.position[static_cast<size_t>(e.station)] = k - 1;
  }
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry e;
    // emplace keeps the first distance when a station was picked more than once.
    if (picked.read(k, e)) lookup.distance.emplace(e.station, e.position);
  }
  return lookup;
}

void getStationWindowValues(RCollection& c, const SymbolSetLookup& lookup, const ViewModel& model, int viewMode,
                            RStation& station, int n, int window, SymbolSetPoints& points) {
  if (c.readStation(n, &station, 1) != 0) return;
  const MapSettings& m = model.map;
  station.header.lon = intoLongitudeDomain(station.header.lon, m.lonMin, m.lonMax);
  if (window == 0) {
    appendPoint(points, station.header.lon, station.header.lat);
    return;
  }
  if (viewMode < kViewStation || window < 1 || window > kMaxWindows) return;
  const WindowSettings& w = model.window(viewMode, window);
  const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
  if (viewMode == kViewSurface) {
    if (!model.isoSurfaces.valid) return;
    const int position = validPosition(lookup, n);
    const float x = isoValue(c.selection, model.isoSurfaces, xv, position);
    const float y = isoValue(c.selection, model.isoSurfaces, yv, position);
    if (x != kMissing && y != kMissing) appendPoint(points, x, y);
    return;
  }
  // X variable 0 means the section distance, one value for all samples of the station. In the
  // other view modes that get here it stays missing, so no point is added.
  const float distance = xv == 0 && viewMode == kViewSection ? pickedDistance(lookup, n) : kMissing;
  for (int i = 0; i < station.count[1]; ++i) {
    const float y = station.getValue(yv, i, kMissing);
    const float x = xv == 0 ? distance : station.getValue(xv, i, kMissing);
    if (x != kMissing && y != kMissing) appendPoint(points, x, y);
  }
}

bool stationHasWindowValues(const RCollection& c, const SymbolSetLookup& lookup, const ViewModel& model,
                            int viewMode, const RStation& station, int window) {
  if (window == 0) return true;
  if (viewMode < kViewStation || window < 1 || window > kMaxWindows) return true;
  const WindowSettings& w = model.window(viewMode, window);
  const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
  const auto has = [&](int v) { return v >= 1 && v < kStationVarSlots && station.count[v] > 0; };
  if (viewMode == kViewSurface) {
    if (!model.isoSurfaces.valid) return true;
    const int position = validPosition(lookup, station.number);
    return isoValue(c.selection, model.isoSurfaces, xv, position) != kMissing &&
           isoValue(c.selection, model.isoSurfaces, yv, position) != kMissing;
  }
  // From here on sample counts are looked at, not samples, so true does not promise a point: the
  // values themselves may still be missing.
  if (viewMode == kViewSection && xv == 0) return pickedDistance(lookup, station.number) != kMissing && has(yv);
  return has(xv) && has(yv);
}

}  // namespace qel
