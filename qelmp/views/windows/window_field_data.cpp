#include "qelmp/views/windows/window_field_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bromlet/constants.h"
#include "bromlet/projection.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/views/windows/surface_table.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

// Appends points to the set while it has room, counting those in use.
class PointSink {
 public:
  PointSink(bromlet::OASet& set, std::vector<int32_t>* stations) : set_(set), stations_(stations) {}

  void add(float x, float y, float z, int station, float first, float second, bool inUse) {
    const int i = set_.nPoints;
    if (i >= set_.capacity || i >= static_cast<int>(set_.x.size())) return;
    const auto k = static_cast<size_t>(i);
    set_.x[k] = x;
    set_.y[k] = y;
    set_.value[k] = z;
    set_.error[k] = first;
    set_.weight[k] = second;
    set_.inUse[k] = inUse ? 1 : 0;
    ++set_.nPoints;
    if (stations_) stations_->push_back(station);
    if (inUse) ++used_;
  }
  int used() const { return used_; }

 private:
  bromlet::OASet& set_;
  std::vector<int32_t>* stations_;
  int used_ = 0;
};

// What a window draws of each point: the axis variables, the colour
// variable and, for arrows, the two arrow components.
struct WindowVariables {
  int x = 0, y = 0, z = 0;
  bool arrows = false;
  bool components = false;  // both arrow components name a variable: arrows are drawn
  int u = 0, v = 0;
  bool plainArrowColour = false;  // arrows drawn in one colour count without Z

  WindowVariables(const WindowSettings& w, int viewMode)
      : x(std::abs(w.xVar)),
        y(std::abs(w.yVar)),
        z(viewMode == kViewStation ? 0 : std::abs(w.zVar)),
        arrows(w.plotMode == 6),
        components(drawsArrows(w)),
        u(w.arrowXComponent),
        v(w.arrowYComponent),
        plainArrowColour(w.arrowColor >= 2) {}

  bool counts(float zValue, bool arrowPresent) const {
    if (arrows) return arrowPresent && (zValue != bromlet::xmiss || plainArrowColour || z == 0);
    return z == 0 || zValue != bromlet::xmiss;
  }
};

// Adds the point (x, y, z) of station; value(v) reads variable v at the
// point. An arrow window keeps the two arrow components in the error and
// weight slots (error missing without both); other windows keep 1 and 1.
template <class Value>
void addPoint(PointSink& sink, const WindowVariables& vars, float x, float y, float z, int station,
              const Value& value) {
  float first = 1.0f, second = 1.0f;
  bool arrowPresent = false;
  if (vars.arrows) {
    const float u = vars.components ? value(vars.u) : bromlet::xmiss;
    const float v = vars.components ? value(vars.v) : bromlet::xmiss;
    arrowPresent = u != bromlet::xmiss && v != bromlet::xmiss;
    first = arrowPresent ? u : bromlet::xmiss;
    second = arrowPresent ? v : 1.0f;
  }
  sink.add(x, y, z, station, first, second, vars.counts(z, arrowPresent));
}

// The samples of one station read into work; xFixed replaces x when the X
// variable is the section distance.
void addStationSamples(PointSink& sink, const RStation& work, const WindowVariables& vars, const float* xFixed) {
  const int samples = work.count[1];
  const bool withZ = vars.z > 0 && stationHasVariable(work, vars.z);
  // Plain points of variables held in blocks: read straight from them.
  const float* xs = xFixed ? nullptr : work.valueBlock(vars.x);
  const float* ys = work.valueBlock(vars.y);
  const float* zs = withZ ? work.valueBlock(vars.z) : nullptr;
  if (!vars.arrows && (xFixed || xs) && ys && (!withZ || zs)) {
    for (int s = 0; s < samples; ++s) {
      const float x = xFixed ? *xFixed : xs[s], y = ys[s];
      if (x == bromlet::xmiss || y == bromlet::xmiss) continue;
      const float z = withZ ? zs[s] : bromlet::xmiss;
      sink.add(x, y, z, work.number, 1.0f, 1.0f, vars.counts(z, false));
    }
    return;
  }
  for (int s = 0; s < samples; ++s) {
    const auto value = [&work, s](int v) { return work.getValue(v, s, bromlet::xmiss); };
    const float x = xFixed ? *xFixed : value(vars.x);
    const float y = value(vars.y);
    if (x == bromlet::xmiss || y == bromlet::xmiss) continue;
    addPoint(sink, vars, x, y, withZ ? value(vars.z) : bromlet::xmiss, work.number, value);
  }
}

void addValidStation(PointSink& sink, const RStation& work, const WindowVariables& vars) {
  if (!stationHasVariable(work, vars.x) || !stationHasVariable(work, vars.y)) return;
  if (vars.z > 0 && !stationHasVariable(work, vars.z)) return;
  addStationSamples(sink, work, vars, nullptr);
}

void readValidStations(RCollection& c, const WindowVariables& vars, RStation& work, PointSink& sink) {
  for (int k = 1; k <= c.selection.validCount; ++k) {
    StationListEntry entry;
    if (!c.readValidStation(k, entry) || c.readStation(entry.station, &work, 1) != 0) continue;
    addValidStation(sink, work, vars);
  }
}

// Picked stations; the X variable 0 is the section distance of the entry,
// and a station without the Z variable gives points not in use.
void readPickedStations(RCollection& c, PickedStations& picked, const WindowVariables& vars, RStation& work,
                        PointSink& sink) {
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry entry;
    if (!picked.read(k, entry) || c.readStation(entry.station, &work, 1) != 0) continue;
    if ((vars.x > 0 && !stationHasVariable(work, vars.x)) || !stationHasVariable(work, vars.y)) continue;
    addStationSamples(sink, work, vars, vars.x == 0 ? &entry.position : nullptr);
  }
}

// One point per valid station from the iso-surface table; columns 0 and 1
// (longitude, latitude) are projected.
void readSurfaceValues(RCollection& c, const IsoSurfaceValues& table, const WindowVariables& vars, PointSink& sink) {
  const size_t count = SurfaceTableRow::rows(c.selection, c.variables(), table);
  for (size_t i = 0; i < count; ++i) {
    const SurfaceTableRow row(c.selection, c.variables(), table, i);
    const auto value = [&row](int v) { return row.value(v); };
    const float x = value(vars.x), y = value(vars.y);
    if (x == bromlet::xmiss || y == bromlet::xmiss) continue;
    StationListEntry entry;
    const int station = c.readValidStation(static_cast<int>(i) + 1, entry) ? entry.station : 0;
    addPoint(sink, vars, x, y, vars.z > 0 ? value(vars.z) : bromlet::xmiss, station, value);
  }
}

}  // namespace

int readWindowFieldData(RCollection& c, PickedStations& picked, const IsoSurfaceValues& surfaces, int viewMode,
                        const WindowSettings& window, bromlet::OASet& set, std::vector<int32_t>* stations) {
  const WindowVariables vars(window, viewMode);
  PointSink sink(set, stations);
  if (viewMode == kViewSurface) {
    readSurfaceValues(c, surfaces, vars, sink);
    return sink.used();
  }
  auto work = std::make_unique<RStation>();
  if (viewMode == kViewScatter) {
    // Only the axes are read; arrows need their two components as well.
    const WindowAxes axes{window.xVar, window.yVar, window.zVar};
    c.setVariablesToLoad(vars.arrows ? 0 : 1, vars.arrows ? nullptr : &axes, nullptr);
    readValidStations(c, vars, *work, sink);
    c.setVariablesToLoad(0, nullptr, nullptr);
  } else if (viewMode == kViewStation || viewMode == kViewSection) {
    readPickedStations(c, picked, vars, *work, sink);
  }
  return sink.used();
}

int addScatterStationPoints(const WindowSettings& window, const RStation& station, bromlet::OASet& set) {
  PointSink sink(set, nullptr);
  addValidStation(sink, station, WindowVariables(window, kViewScatter));
  return sink.used();
}

namespace {

void copyTitle(char* field, const char* text) {
  if (!text) return;
  std::snprintf(field, bromlet::kOATitleChars, "%s", text);
}

// Evenly spaced nodes over min..max, each with the same length scale.
float evenAxisGrid(bromlet::OAAxisGrid& axis, float min, float max, float percent) {
  const int n = axis.nNodes;
  const float length = std::fabs(max - min) * percent * 0.01f;
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    axis.nodes[k] = n > 1 ? min + static_cast<float>(i) * (max - min) / static_cast<float>(n - 1) : min;
    axis.lengths[k] = length;
  }
  return length;
}

int pointsInUse(const bromlet::OASet& set) {
  int used = 0;
  for (int i = 0; i < set.nPoints; ++i) used += set.inUse[static_cast<size_t>(i)] != 0;
  return used;
}

}  // namespace

int setupWindowGrid(bromlet::OASet& set, const WindowSettings& w, const char* xTitle, const char* yTitle,
                    const char* zTitle) {
  set.xmin = w.xMin;
  set.xmax = w.xMax;
  set.xslen = w.xLengthCm;
  set.xof = w.xOffsetCm;
  set.ymin = w.yMin;
  set.ymax = w.yMax;
  set.yslen = w.yLengthCm;
  set.yof = w.yOffsetCm;
  copyTitle(set.title, zTitle);
  copyTitle(set.xtitle, xTitle);
  copyTitle(set.ytitle, yTitle);
  if (set.nPoints < 1) return 0;
  if (w.plotMode == 1) {
    set.xAxis.maxLength = evenAxisGrid(set.xAxis, w.xMin, w.xMax, w.xScaleLength);
    set.yAxis.maxLength = evenAxisGrid(set.yAxis, w.yMin, w.yMax, w.yScaleLength);
  } else if (w.plotMode == 2 || w.plotMode == 5) {
    const int n = set.nPoints;
    bromlet::OASetupAxisGrid(set.x.data(), n, w.xMin, w.xMax, w.xScaleLength, set.xAxis.nodes.data(),
                             set.xAxis.lengths.data(), set.xAxis.nNodes);
    bromlet::OASetupAxisGrid(set.y.data(), n, w.yMin, w.yMax, w.yScaleLength, set.yAxis.nodes.data(),
                             set.yAxis.lengths.data(), set.yAxis.nNodes);
    bromlet::OAScaleTransformation(&set);
    bromlet::OAInitializeTiles(&set);
    bromlet::OASortDataPoints(&set);
  }
  return pointsInUse(set);
}

}  // namespace qel
