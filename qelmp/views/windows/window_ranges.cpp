#include "qelmp/views/windows/window_ranges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bromlet/autoscale.h"
#include "bromlet/constants.h"
#include "bromlet/projection.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set_key.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr float kUnsetMin = 1.0e10f;
constexpr float kUnsetMax = -1.0e10f;
constexpr char kRangesCaption[] = "Determining min/max Ranges ...     ESC aborts";

// Count, sum and sum of squares of one variable's values, then the limits
// of the values near its mean.
struct ValueSums {
  double count = 0, sum = 0, squares = 0;
  double mean = 0, scale = 1.0e-10;
  float min = kUnsetMin, max = kUnsetMax;
  float lowest = kUnsetMin, highest = kUnsetMax;  // of every value added

  void add(float v) {
    count += 1;
    sum += v;
    squares += static_cast<double>(v) * v;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  void finishMoments() {
    if (count <= 0) return;
    mean = sum / count;
    double variance = count > 1 ? (squares - sum * sum / count) / (count - 1) : 1.0;
    if (variance <= 0) variance = 1.0e10;
    scale = 1.0 / std::sqrt(variance);
  }
  bool near(float v, float limit) const { return std::fabs(v - mean) * scale < limit; }
  void widen(float v, float limit) {
    if (near(v, limit)) {
      min = std::min(min, v);
      max = std::max(max, v);
    }
  }
  // The distance from the mean grows monotonically towards either extreme,
  // so when both extremes are near every value is, and the limits are the
  // extremes without a second look at the values.
  bool extremesNear(float limit) {
    if (count <= 0 || !near(lowest, limit) || !near(highest, limit)) return false;
    min = lowest;
    max = highest;
    return true;
  }
};

// The list the ranges are taken over: the valid stations in the SCATTER
// mode, the picked stations otherwise, and the current station while none
// is picked.
bool rangesOfCurrentOnly(CurrentStation& current, bool valid) { return !valid && current.picked().count() == 0; }

int listStation(RCollection& c, CurrentStation& current, bool valid, int k) {
  if (valid || rangesOfCurrentOnly(current, valid)) {
    StationListEntry e;
    return c.readValidStation(valid ? k : current.cursor().index, e) ? e.station : 0;
  }
  SelListEntry e;
  return current.picked().read(k, e) ? e.station : 0;
}

// One pass over the list: visit(station) for each station read. False when aborted.
template <typename Visit>
bool stationPass(RCollection& c, CurrentStation& current, const RunStatus& run, RStation& station, bool valid, int pass,
                 Visit visit) {
  const int m = valid                                 ? c.selection.validCount
                : rangesOfCurrentOnly(current, valid) ? (current.cursor().index >= 1 ? 1 : 0)
                                                      : current.picked().count();
  // The bar goes over the two passes, half of it each.
  EventPacer events(c.host(), 2 * int64_t{m});
  for (int k = 1; k <= m; ++k) {
    const int n = listStation(c, current, valid, k);
    if (n > 0 && c.readStation(n, &station, 1) == 0) visit(station);
    events.step(int64_t{m} * pass + k);
    if (run.abortFlag()) return false;
  }
  return true;
}

template <typename Each>
void forEachValue(const RStation& s, int variables, Each each) {
  const int samples = s.count[1];
  for (int v = 1; v <= variables; ++v) {
    if (s.start[v] < 0 || (v > 1 && s.count[v] <= 0)) continue;
    for (int i = 0; i < samples; ++i) {
      const float value = s.values[static_cast<size_t>(s.start[v] + i)];
      if (value != bromlet::xmiss) each(v, value);
    }
  }
}

// Adds the station's values of Group variables to their sums, in locals and
// side by side: each sum takes its values in the same order as one add()
// per value would, but the additions of different variables, which do not
// wait for each other, overlap instead of one long chain after the other.
template <int Group>
void addValueGroup(const RStation& s, const int* vars, int samples, std::vector<ValueSums>& sums) {
  const float* values[Group];
  ValueSums local[Group];
  for (int k = 0; k < Group; ++k) {
    values[k] = s.values.data() + s.start[vars[k]];
    local[k] = sums[static_cast<size_t>(vars[k])];
  }
  for (int i = 0; i < samples; ++i)
    for (int k = 0; k < Group; ++k)
      if (values[k][i] != bromlet::xmiss) local[k].add(values[k][i]);
  for (int k = 0; k < Group; ++k) sums[static_cast<size_t>(vars[k])] = local[k];
}

// Adds every value of the station to the sums of its variable, three
// variables at a time (as many sums as the registers hold).
void addStationValues(const RStation& s, int variables, std::vector<ValueSums>& sums) {
  int present[kMaxVariables];
  int n = 0;
  for (int v = 1; v <= variables; ++v)
    if (s.start[v] >= 0 && (v == 1 || s.count[v] > 0)) present[n++] = v;
  const int samples = s.count[1];
  int k = 0;
  for (; k + 3 <= n; k += 3) addValueGroup<3>(s, present + k, samples, sums);
  if (n - k == 2) addValueGroup<2>(s, present + k, samples, sums);
  if (n - k == 1) addValueGroup<1>(s, present + k, samples, sums);
}

void storeVariableRanges(RCollection& c, std::vector<ValueSums>& sums, int variables, VariableSetKey key) {
  for (int v = 1; v <= variables; ++v) {
    ValueSums& s = sums[static_cast<size_t>(v)];
    VariableDef& def = c.variablesToWrite(key).vars[static_cast<size_t>(v)];
    if (s.min == s.max) {
      s.min -= 0.5f;
      s.max += 0.5f;
    }
    if (std::fabs(s.min) < 1.0e9f) {
      def.rangeMin = s.min;
      def.rangeMax = s.max;
    } else if (std::fabs(def.rangeMin) > 1.0e9f) {
      def.rangeMin = 0.0f;
      def.rangeMax = 1.0f;
    }
    if (def.kind == static_cast<int>(DerivedKind::Patches)) {
      def.rangeMin -= 0.1f * (def.rangeMax - def.rangeMin);
      def.rangeMax += 0.1f * (def.rangeMax - def.rangeMin);
    }
  }
}

void findStationRanges(RCollection& c, CurrentStation& current, const RunStatus& run, RStation& station, float limit,
                       bool valid, const std::function<void(const RStation&)>& alsoVisit, VariableSetKey key) {
  const int variables = std::min<int>(c.variables().varCount, kMaxVariables);
  std::vector<ValueSums> sums(static_cast<size_t>(variables) + 1);
  if (!stationPass(c, current, run, station, valid, 0, [&](const RStation& s) {
        addStationValues(s, variables, sums);
        if (alsoVisit) alsoVisit(s);
      }))
    return;
  // Values far from the mean of their variable are rare: the stations are
  // read a second time only when a variable has any.
  std::vector<char> farValues(static_cast<size_t>(variables) + 1, 0);
  bool anyFar = false;
  for (size_t v = 0; v < sums.size(); ++v) {
    sums[v].finishMoments();
    farValues[v] = v > 0 && sums[v].count > 0 && !sums[v].extremesNear(limit);
    anyFar = anyFar || farValues[v];
  }
  if (anyFar && !stationPass(c, current, run, station, valid, 1, [&](const RStation& s) {
        forEachValue(s, variables, [&](int v, float value) {
          if (farValues[static_cast<size_t>(v)]) sums[static_cast<size_t>(v)].widen(value, limit);
        });
      }))
    return;
  storeVariableRanges(c, sums, variables, key);
}

void findSurfaceRanges(RCollection& c, const IsoSurfaceValues& table, float limit, VariableSetKey key) {
  if (!table.valid) return;
  const size_t count = static_cast<size_t>(std::max(c.selection.validCount, 0));
  const int rows = std::min<int>(c.variables().isoVarCount, kIsoSurfaceSlots);
  if (table.values.size() < count * static_cast<size_t>(rows)) return;
  for (int k = 0; k < rows; ++k) {
    ISOSURVAR& iso = c.variablesToWrite(key).isoVars[static_cast<size_t>(k)];
    if (!iso.valid) continue;
    const float* values = table.values.data() + static_cast<size_t>(k) * count;
    ValueSums s;
    for (size_t i = 0; i < count; ++i)
      if (values[i] != bromlet::xmiss) s.add(values[i]);
    s.finishMoments();
    for (size_t i = 0; i < count; ++i)
      if (values[i] != bromlet::xmiss) s.widen(values[i], limit);
    iso.rangeMin = s.min;
    iso.rangeMax = s.max;
  }
}

// The data range of a variable of the mode: its own, or its iso-surface variable's.
void variableDataRange(const RCollection& c, int mode, int var, float& min, float& max) {
  min = kUnsetMin;
  max = kUnsetMax;
  if (mode == kViewSurface) {
    if (var >= 0 && var < kIsoSurfaceSlots) {
      min = c.variables().isoVars[static_cast<size_t>(var)].rangeMin;
      max = c.variables().isoVars[static_cast<size_t>(var)].rangeMax;
    }
  } else if (var >= 0 && var < kVariableSlots) {
    min = c.variables().vars[static_cast<size_t>(var)].rangeMin;
    max = c.variables().vars[static_cast<size_t>(var)].rangeMax;
  }
}

bool rangeIsValid(float min, float max) { return min != kUnsetMin && max != kUnsetMax; }

// A range another window of the mode already uses for the variable.
bool rangeOfOtherWindow(const ViewModel& model, int mode, int var, float& min, float& max) {
  if (mode < kViewStation) return false;
  for (int n = 1; n <= model.windowCounts[mode]; ++n) {
    const WindowSettings& w = model.window(mode, n);
    const struct {
      int var;
      float min, max;
    } axes[3] = {{w.xVar, w.xMin, w.xMax}, {w.yVar, w.yMin, w.yMax}, {w.zVar, w.zMin, w.zMax}};
    for (const auto& a : axes)
      if (std::abs(a.var) == var && a.min != bromlet::xmiss) {
        min = a.min;
        max = a.max;
        return true;
      }
  }
  return false;
}

// The range rule of an axis: fit mode 0 the proposed range, 1 and -1 the
// data range widened to ticks or not, 2 and -2 first another window's range.
void fitAxisRange(const ViewModel& model, int mode, int var, float& min, float& max, int fitMode, float dataMin,
                  float dataMax) {
  bool valid = rangeIsValid(dataMin, dataMax);
  if (fitMode == 2 || fitMode == -2) {
    // The range of another window counts as a data range: taking 0..1
    // instead would, through the range linking, undo that window's range.
    float otherMin = 0, otherMax = 0;
    if (rangeOfOtherWindow(model, mode, var, otherMin, otherMax)) {
      dataMin = otherMin;
      dataMax = otherMax;
      valid = true;
    }
    if (dataMin > dataMax) std::swap(dataMin, dataMax);
    fitMode /= 2;
  }
  if (fitMode == 1 || fitMode == -1) {
    if (!valid) {
      min = 0.0f;
      max = 1.0f;
    } else if (fitMode == 1) {
      float start = 0, minor = 0, major = 0;
      bromlet::AutoScale(dataMin, dataMax, &min, &max, &start, &minor, &major);
    } else {
      min = dataMin;
      max = dataMax;
    }
  } else if (min > max) {
    std::swap(min, max);
  }
  if (min > max) std::swap(min, max);
  const float magnitude = std::max(std::fabs(min), std::fabs(max));
  if (max - min < 1.0e-6f * magnitude) max += std::max(1.0f, 1.0e-4f * magnitude);
}

}  // namespace

int setRangeIfChanged(int signedVar, float min, float max, float& slotMin, float& slotMax) {
  if (signedVar < 0) std::swap(min, max);
  if (slotMin == min && slotMax == max) return 0;
  slotMin = min;
  slotMax = max;
  return 1;
}

RedrawRequest setVariableRangeInWindows(ViewModel& model, int mode, int var, float min, float max, bool withZ) {
  RedrawRequest changedWindows;
  for (int n = 1; n <= model.windowCounts[mode]; ++n) {
    WindowSettings& w = model.window(mode, n);
    int changed = 0;
    if (std::abs(w.xVar) == var) changed |= setRangeIfChanged(w.xVar, min, max, w.xMin, w.xMax);
    if (std::abs(w.yVar) == var) changed |= setRangeIfChanged(w.yVar, min, max, w.yMin, w.yMax);
    if (withZ && w.zVar != 0 && std::abs(w.zVar) == var) changed |= setRangeIfChanged(w.zVar, min, max, w.zMin, w.zMax);
    if (changed) changedWindows.windows.mark(mode, n);
  }
  return changedWindows;
}

namespace {

// The distance axis of a section window shows the section's extent with
// 2 % on each side (the set-up stores it as variable 0's range), running
// the way the section runs, so that a westward or southward section keeps
// its direction; a zoom keeps that direction too.
void fitSectionDistance(float sectionMin, float sectionMax, float& min, float& max, int fitMode) {
  if (fitMode != 0) {
    min = sectionMin;
    max = sectionMax;
  } else if ((min < max) != (sectionMin < sectionMax)) {
    std::swap(min, max);
  }
}

int computeMapRange(ViewModel& model, StationSelection& selection, int axis, float& min, float& max, int fitMode,
                    RedrawRequest& changedViews) {
  MapSettings& m = model.map;
  const bool lon = axis == 1;
  if (fitMode > 0) {
    min = lon ? m.fullLonMin : m.fullLatMin;
    max = lon ? m.fullLonMax : m.fullLatMax;
  } else if (fitMode == 0 && min > max) {
    std::swap(min, max);
  }
  float lonMin = lon ? min : m.lonMin, lonMax = lon ? max : m.lonMax;
  float latMin = lon ? m.latMin : std::max(min, -90.0f), latMax = lon ? m.latMax : std::min(max, 90.0f);
  bromlet::checkMapDomain(&lonMin, &lonMax, &latMin, &latMax);
  min = lon ? lonMin : latMin;
  max = lon ? lonMax : latMax;
  if (!setRangeIfChanged(1, min, max, lon ? m.lonMin : m.latMin, lon ? m.lonMax : m.latMax)) return 0;
  changedViews.map = true;
  if (lon) {
    m.centerLon = 0.5f * (m.lonMin + m.lonMax);
    selection.criteria.lonMin = m.lonMin;
    selection.criteria.lonMax = m.lonMax;
  } else {
    selection.criteria.latMin = m.latMin;
    selection.criteria.latMax = m.latMax;
  }
  return 1;
}

}  // namespace

void findVariableRanges(RCollection& c, CurrentStation& current, RunStatus& run, const IsoSurfaceValues& surfaces,
                        RStation& station, float limit, const std::function<void(const RStation&)>& alsoVisit) {
  const int mode = run.viewMode();
  const auto savedFlags = c.variables().loadFlags;
  run.startProgress(kRangesCaption);
  c.setVariablesToLoad(0, nullptr, nullptr);
  if (mode == kViewSurface)
    findSurfaceRanges(c, surfaces, limit, {});
  else
    findStationRanges(c, current, run, station, limit, mode == kViewScatter, alsoVisit, {});
  c.setLoadFlags(savedFlags);
  run.endProgress();
}

int computeWindowRange(ViewModel& model, RCollection& c, int mode, int n, int axis, int signedVar, float& min,
                       float& max, int fitMode, RedrawRequest& changedViews) {
  if (n == 0)
    return axis == 1 || axis == 2 ? computeMapRange(model, c.selection, axis, min, max, fitMode, changedViews) : 0;
  if (n < 1 || n > kMaxWindows || mode < kViewStation || mode > kViewSurface) return 0;
  if (axis == 3 && mode == kViewStation) return 0;
  const int var = std::abs(signedVar);
  if (mode == kViewSurface && axis != 3 && (var == 0 || var == 1)) fitMode = -std::abs(fitMode);
  float dataMin = 0, dataMax = 0;
  variableDataRange(c, mode, var, dataMin, dataMax);
  if (mode == kViewSection && axis == 1 && var == 0 && rangeIsValid(dataMin, dataMax))
    fitSectionDistance(dataMin, dataMax, min, max, fitMode);
  else
    fitAxisRange(model, mode, var, min, max, fitMode, dataMin, dataMax);
  if (mode == kViewSurface && axis != 3 && var == 0) {
    float latMin = -90.0f, latMax = 90.0f;
    bromlet::checkMapDomain(&min, &max, &latMin, &latMax);
  } else if (mode == kViewSurface && axis != 3 && var == 1) {
    min = std::max(min, -90.0f);
    max = std::min(max, 90.0f);
  }
  WindowSettings& w = model.window(mode, n);
  int32_t& slotVar = axis == 1 ? w.xVar : axis == 2 ? w.yVar : w.zVar;
  float& slotMin = axis == 1 ? w.xMin : axis == 2 ? w.yMin : w.zMin;
  float& slotMax = axis == 1 ? w.xMax : axis == 2 ? w.yMax : w.zMax;
  int changed = setRangeIfChanged(signedVar, min, max, slotMin, slotMax);
  if (slotVar != signedVar) {
    slotVar = signedVar;
    changed = 1;
  }
  if (changed) changedViews.windows.mark(mode, n);
  if (model.rangeLinking == 1 && !(axis == 3 && var == 0))
    changedViews |= setVariableRangeInWindows(model, mode, var, min, max, mode != kViewStation);
  return changed;
}

void autoRangeWindow(ViewModel& model, RCollection& c, int mode, int index, WindowSettings& w,
                     RedrawRequest& changedViews) {
  const int n = index + 1;
  for (int axis = 1; axis <= 3; ++axis) {
    int var = 0, absVar = 0;
    float min = 0, max = 0;
    if (axis == 3 && w.zVar == 0) continue;
    if (!getWindowAxisRange(model, c, mode, n, axis, var, absVar, min, max) || min != bromlet::xmiss) continue;
    computeWindowRange(model, c, mode, n, axis, var, min, max, -2, changedViews);
  }
}

int fullRangeWindow(ViewModel& model, RCollection& c, int mode, int n, RedrawRequest& changedViews) {
  int changed = 0;
  for (int axis = 1; axis <= 3; ++axis) {
    int var = 0, absVar = 0;
    float min = 0, max = 0;
    if (axis == 3 && model.window(mode, n).zVar == 0) continue;
    if (!getWindowAxisRange(model, c, mode, n, axis, var, absVar, min, max)) continue;
    changed |= computeWindowRange(model, c, mode, n, axis, var, min, max, 1, changedViews);
  }
  return changed;
}

int autoRangeWindows(ViewModel& model, RCollection& c, int mode, int n, RedrawRequest& changedViews) {
  if (mode < kViewStation || mode > kViewSurface) return 0;
  if (n >= 1) return fullRangeWindow(model, c, mode, n, changedViews);
  int changed = 0;
  for (int k = 1; k <= model.windowCounts[mode]; ++k) changed |= fullRangeWindow(model, c, mode, k, changedViews);
  return changed;
}

}  // namespace qel
