/*
 * Computes, for each valid station, the value of a variable where another variable takes a given
 * value. calcIsoSurfaceVars marks the variables to load, then fillIsoTable reads the stations one
 * after another, builds their level tables and derives a column of values from them. Plain
 * iso-surface variables are computed before differences from a reference field, because a
 * difference takes its x and y from columns already filled. Missing data travels through every
 * step as bromlet::xmiss. The table and the variable records become valid only after a run over
 * the whole station list.
 */
#include "qelmp/views/windows/iso_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "bromlet/constants.h"
#include "bromlet/fitting.h"
#include "bromlet/projection.h"
#include "bromlet/statistics.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/coverage_rule.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/level_scale.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/model/iso_surface_values.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

constexpr float kNoGap = 1.0e10f;
constexpr int kIsoNeededSlots = 51;
constexpr int kFirstUserIsoVar = 4;  // records 0..3 are longitude, latitude, time and day of year
constexpr char kIsoCaption[] = "Calculating iso-surface variables ...";


const float* columnOf(const RStation& s, int v) { return s.values.data() + s.start[v]; }

// Fraction of the good-coverage limit of a level interval at depth z.
float coverageFraction(float z) { return z < 0.0f ? 1.0f : std::min(1.0f, 0.0075f * std::sqrt(z) + 0.2f); }

// Keeps the interpolated levels of a variable that lie within the covered
// range and whose sampling gap is small enough for the depth.
void keepCoveredLevels(const CoverageRule& coverage, IsoLevelTables& t, int v, int first, int last) {
  float* values = t.values(v);
  const float* gaps = t.gaps(v);
  const float* z = t.values(t.verticalVariable);
  // The loop ends at 60 because each level is judged with the spacing to the next one, and 61 is
  // the last level.
  for (int j = 0; j <= 60; ++j) {
    const float limit = std::min(coverage.gapMax, coverage.gapBase + coverage.gapFactor * z[j] * 0.5f);
    // One level beyond each end of the covered range is still accepted. With first above last, as
    // buildLevelTables presets them, every level tested is set to missing. The gap is compared in
    // units of the level spacing, hence the division.
    const bool covered = first <= last && j >= first - 1 && j <= last + 1 &&
                         gaps[j] <= coverageFraction(z[j]) * limit / (z[j + 1] - z[j]);
    if (!covered) values[j] = bromlet::xmiss;
  }
}

// The crossing pair j of the surface variable's levels and its fraction;
// false when the surface value is crossed nowhere.
bool findCrossing(const IsoLevelTables& t, int var, int surf, float s, int& j, float& f) {
  const float* sv = t.values(surf);
  const float* vv = t.values(var);
  // The pair with the lowest index wins when the surface value is crossed more than once. Both
  // variables need values at both levels, so a crossing where var has a hole is passed over in
  // favour of a later one.
  for (j = 0; j <= 60; ++j) {
    if (sv[j] == bromlet::xmiss || sv[j + 1] == bromlet::xmiss || vv[j] == bromlet::xmiss || vv[j + 1] == bromlet::xmiss) continue;
    // Equal neighbours give no direction to interpolate in and would divide by zero.
    if (sv[j] == sv[j + 1]) continue;
    // Surface values 34 and 35 with s = 34.25 give f = 0.25; falling values work as well, since
    // both differences change sign. The range excludes 1, so a value exactly on a level belongs to
    // the pair that starts there.
    f = (s - sv[j]) / (sv[j + 1] - sv[j]);
    if (f >= 0.0f && f < 1.0f) return true;
  }
  return false;
}

}  // namespace

// One row more than there are variables, so that variable numbers starting at 1 index the rows
// directly; buildLevelTables leaves row 0 missing.
IsoLevelTables::IsoLevelTables(int variables)
    : rows_(variables + 1),
      values_(static_cast<size_t>(rows_) * kIsoLevelColumns, bromlet::xmiss),
      gaps_(static_cast<size_t>(rows_) * kIsoLevelColumns, kNoGap) {}

void IsoLevelTables::clear() {
  std::fill(values_.begin(), values_.end(), bromlet::xmiss);
  std::fill(gaps_.begin(), gaps_.end(), kNoGap);
}

// The tables are cleared first because the same object is used again for each station; an early
// return then leaves everything missing instead of the previous station's values.
void buildLevelTables(const RCollection& c, const RStation& station, const int* needLevels, int verticalVariable,
                      IsoLevelTables& t) {
  t.clear();
  t.verticalVariable = verticalVariable;
  if (!stationHasVariable(station, verticalVariable)) return;
  const int samples = station.count[1];
  const float* z = columnOf(station, verticalVariable);
  float zMin = 0, zMax = 0;
  bromlet::mimaex(samples, z, bromlet::xmiss, &zMin, &zMax);
  if (zMin > zMax) return;
  float* levels = t.values(verticalVariable);
  makeLevelScale(levels, zMin, zMax, 1.04f);
  // The vertical variable is its own level scale and has no sampling gap, so a small constant gap
  // lets it pass a gap limit when it serves as the surface.
  std::fill(t.gaps(verticalVariable), t.gaps(verticalVariable) + kLevelScaleCount, 0.1f);
  for (int v = 1; v < t.rows() && v < kIsoNeededSlots; ++v) {
    if (v == verticalVariable || !needLevels[v] || !stationHasVariable(station, v)) continue;
    float xMin = 0, xMax = 0;
    // An empty range is preset, so that keepCoveredLevels accepts nothing unless linest reports a
    // range.
    int first = -1, last = -2;
    if (bromlet::linest(samples, z, columnOf(station, v), bromlet::xmiss, 61, levels, t.values(v), t.gaps(v), &xMin, &xMax,
                        &first, &last) != 0) {
      // Values left by a failed interpolation are wiped, and findCrossing then skips this
      // variable.
      std::fill(t.values(v), t.values(v) + kIsoLevelColumns, bromlet::xmiss);
      continue;
    }
    keepCoveredLevels(c.coverage, t, v, first, last);
  }
}

float isoSurfaceValue(const RStation& station, int var, int surf, float s, float gapLimit, int verticalVariable,
                      const IsoLevelTables& t) {
  if (!stationHasVariable(station, var) || !stationHasVariable(station, surf)) return bromlet::xmiss;
  const int samples = station.count[1];
  if (samples < 1) return bromlet::xmiss;
  // Bottom and first sample are read straight from the station's samples, without the level tables
  // or the gap limit. A missing sample value is handed on as it is.
  if (surf == verticalVariable && s == kIsoBottom) {
    const float deepest = columnOf(station, var)[samples - 1];
    const float bottom = station.header.bottomDepth;
    // A bottom depth of 0 counts as not known, and the last sample is then taken without a
    // distance test.
    if (bottom == 0.0f) return deepest;
    // The deepest sample must lie close to the bottom: for a bottom at 4000 the limit is 400, so a
    // station reaching 3700 gives a value and one reaching 3500 does not. Below a bottom depth of
    // 750 the limit stays at 75.
    return bottom - station.header.deepestDepth < std::max(75.0f, 0.1f * bottom) ? deepest : bromlet::xmiss;
  }
  if (surf == verticalVariable && s == kIsoTop) return columnOf(station, var)[0];
  if (var >= t.rows() || surf >= t.rows()) return bromlet::xmiss;
  int j = 0;
  float f = 0.0f;
  if (!findCrossing(t, var, surf, s, j, f)) return bromlet::xmiss;
  const float* vg = t.gaps(var);
  const float* sg = t.gaps(surf);
  // Gaps are interpolated to the crossing like the values. The negated comparison also rejects a
  // gap that is not a number.
  if (!(vg[j] + f * (vg[j + 1] - vg[j]) < gapLimit) || !(sg[j] + f * (sg[j + 1] - sg[j]) < gapLimit)) return bromlet::xmiss;
  const float* vv = t.values(var);
  // With f = 0.25 between 8 and 7 the result is 7.75.
  return vv[j] + f * (vv[j + 1] - vv[j]);
}

namespace {

bool isDifferenceVariable(const RCollection& c, int var) {
  return var >= 1 && var < kVariableSlots &&
         c.variables().vars[static_cast<size_t>(var)].kind == static_cast<int>(DerivedKind::DifferenceFromReference);
}

// The texts of every iso-surface variable rebuilt, every one due; true when a text changed.
bool relabelIsoVariables(RCollection& c, VariableSetKey key) {
  VariableSet& variables = c.variablesToWrite(key);
  bool changed = false;
  for (int k = 0; k < std::min<int>(variables.isoVarCount, kIsoSurfaceSlots); ++k) {
    ISOSURVAR& iso = variables.isoVars[static_cast<size_t>(k)];
    // The copy is needed because the label call rewrites the texts in place.
    const ISOSURVAR before = iso;
    iso.valid = 0;
    iso.dirty = 1;
    makeIsoSurfaceVarLabel(iso, variables.vars.data());
    changed |= std::strcmp(before.label, iso.label) != 0 || std::strcmp(before.plainLabel, iso.plainLabel) != 0 ||
               std::strcmp(before.name, iso.name) != 0;
  }
  return changed;
}

// What the stations must load and level: the variables of the iso-surface
// variables, and the compared variable of a difference on its surface.
void markNeededVariables(const RCollection& c, int* needLoad, int* needLevels) {
  markIsoSurfaceVariables(c.variables(), needLoad, needLevels, 1);
  for (int k = kFirstUserIsoVar; k < std::min<int>(c.variables().isoVarCount, kIsoSurfaceSlots); ++k) {
    const ISOSURVAR& iso = c.variables().isoVars[static_cast<size_t>(k)];
    if (!isDifferenceVariable(c, iso.variable)) continue;
    const VariableDef& def = c.variables().vars[static_cast<size_t>(iso.variable)];
    // The third dependency of a difference is the compared variable; the first two are iso-surface
    // record numbers for x and y, as differenceValue uses them.
    const int compared = def.depCount >= 3 ? def.deps[2] : 0;
    if (compared < 1 || compared >= kIsoNeededSlots) continue;
    needLoad[compared] = 1;
    // On the bottom or the first sample of variable 1 the value comes straight from the samples,
    // so loading is enough and no level table is built.
    if (!(iso.surfaceVariable == 1 && std::fabs(iso.isoValue) == kIsoBottom)) needLevels[compared] = 1;
  }
}

// The fixed columns 0..3 of one station: longitude, latitude, time in years
// and day of year (months of 30 days).
void fixedColumns(const RStation& s, const MapSettings& m, float* columns) {
  float lon = s.header.lon;
  lon = intoLongitudeDomain(lon, m.lonMin, m.lonMax);
  // Day 5 of month 3 becomes day 65, which adds 65 * 0.002739726 = 0.178 to the year.
  const int dayOfYear = (s.header.month - 1) * 30 + s.header.day;
  columns[0] = lon;
  columns[1] = s.header.lat;
  columns[2] = static_cast<float>(s.header.year) + static_cast<float>(dayOfYear) * 0.002739726f;
  columns[3] = static_cast<float>(dayOfYear);
}

// The difference of the compared variable on the record's surface from the
// reference field at the station's columns x and y.
float differenceValue(RCollection& c, const RStation& station, const ISOSURVAR& iso, const float* columns, int rows,
                      const IsoLevelTables& t) {
  const VariableDef& def = c.variables().vars[static_cast<size_t>(iso.variable)];
  if (def.depCount < 3 || def.param < 0 || def.param >= kReferenceSlots) return bromlet::xmiss;
  ReferenceField* field = c.variables().derived.referenceFields[static_cast<size_t>(def.param)].get();
  const int xc = def.deps[0], yc = def.deps[1];
  if (!field || xc < 0 || xc >= rows || yc < 0 || yc >= rows) return bromlet::xmiss;
  // These may be the fixed columns or other iso-surface variables. Another difference can serve
  // here only if its record number is lower; a later one is still missing at this point and makes
  // the result missing.
  const float x = columns[xc], y = columns[yc];
  const float z = isoSurfaceValue(station, def.deps[2], iso.surfaceVariable, iso.isoValue, kNoGap, 1, t);
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  field->extents(x0, x1, y0, y1);
  // The extents may come in either order and are sorted for the range test, which refuses
  // positions outside the field.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x == bromlet::xmiss || y == bromlet::xmiss || z == bromlet::xmiss || x < x0 || x > x1 || y < y0 || y > y1) return bromlet::xmiss;
  float reference = 0, error = 0;
  if (!field->estimateValue(x, y, 1.25f, reference, error)) return bromlet::xmiss;
  return z - reference;
}

// Fills the table row by row for the stations of the valid list; false when aborted.
bool fillIsoTable(RCollection& c, const ViewModel& model, RStation& station, const int* needLevels, float* table) {
  CollectionHost& host = c.host();
  const int rows = std::min<int>(c.variables().isoVarCount, kIsoSurfaceSlots);
  const size_t count = static_cast<size_t>(c.selection.validCount);
  IsoLevelTables levels(std::min<int>(c.variables().varCount, kMaxVariables));
  std::vector<float> columns(static_cast<size_t>(rows), bromlet::xmiss);
  EventPacer events(host, c.selection.validCount);
  for (int i = 0; i < c.selection.validCount; ++i) {
    events.step(i);
    if (confirmAbort(host, kIsoCaption, "Really Want to Abort?")) return false;
    StationListEntry entry;
    // Resetting the columns makes a station that cannot be read give missing values in every row
    // instead of repeating the station before it.
    std::fill(columns.begin(), columns.end(), bromlet::xmiss);
    if (c.readValidStation(i + 1, entry) && c.readStation(entry.station, &station, 1) == 0) {
      buildLevelTables(c, station, needLevels, 1, levels);
      fixedColumns(station, model.map, columns.data());
      for (int k = kFirstUserIsoVar; k < rows; ++k) {
        const ISOSURVAR& iso = c.variables().isoVars[static_cast<size_t>(k)];
        if (iso.dirty && !isDifferenceVariable(c, iso.variable))
          columns[static_cast<size_t>(k)] =
              isoSurfaceValue(station, iso.variable, iso.surfaceVariable, iso.isoValue, kNoGap, 1, levels);
      }
      // A second pass, since a difference may refer to a plain variable with a higher record
      // number than its own.
      for (int k = kFirstUserIsoVar; k < rows; ++k) {
        const ISOSURVAR& iso = c.variables().isoVars[static_cast<size_t>(k)];
        if (iso.dirty && isDifferenceVariable(c, iso.variable))
          columns[static_cast<size_t>(k)] = differenceValue(c, station, iso, columns.data(), rows, levels);
      }
    }
    // Each variable owns a contiguous run of count values: with 200 stations, variable 5 at
    // station index 3 is stored at 5 * 200 + 3 = 1003.
    for (int k = 0; k < rows; ++k) table[static_cast<size_t>(k) * count + static_cast<size_t>(i)] = columns[k];
  }
  return true;
}

}  // namespace

RedrawRequest calcIsoSurfaceVars(RCollection& c, ViewModel& model, CurrentStation& current, RunStatus& run,
                                 RStation& station) {
  const bromlet::MapProjection savedProjection = bromlet::proj;
  // Declining returns before the table is cleared, so the earlier values stay in place.
  if (c.confirmSampleSelection("This may prevent calculation of iso-surface variables for some or all stations!") !=
      0)
    return {};
  IsoSurfaceValues& table = model.isoSurfaces;
  table.clear();
  // Rebuilding the labels also marks each variable as not valid and due. An aborted run leaves
  // them so, because the flags are set back only after a finished one.
  if (relabelIsoVariables(c, {})) model.configChange = ConfigChange::Unsaved;
  int needLoad[kIsoNeededSlots] = {}, needLevels[kIsoNeededSlots] = {};
  markNeededVariables(c, needLoad, needLevels);
  RedrawRequest changed;
  // These resets come before the calculation and are reported to the caller even if it is aborted.
  for (int n = 1; n <= model.windowCounts[kViewSurface]; ++n) {
    const WindowSettings& w = model.window(kViewSurface, n);
    if (w.xVar == 0) changed |= resetWindowAxisRange(model, kViewSurface, n, 1);
    if (w.yVar == 1) changed |= resetWindowAxisRange(model, kViewSurface, n, 2);
  }
  const int rows = std::min<int>(c.variables().isoVarCount, kIsoSurfaceSlots);
  bool finished = false;
  try {
    table.values.assign(static_cast<size_t>(rows) * static_cast<size_t>(std::max(c.selection.validCount, 0)),
                        bromlet::xmiss);
  } catch (const std::bad_alloc&) {
    platform::showMessage(platform::MessageIcon::Information, kIsoCaption, "Could not Allocate Workspace");
    table.values.clear();
  }
  // An empty table is normal without valid stations, and the run then finishes at once. With
  // stations present it means there is nowhere to store values, and the calculation is skipped.
  if (!table.values.empty() || c.selection.validCount == 0) {
    run.startProgress(std::string(kIsoCaption) + "     ESC aborts");
    c.setVariablesToLoad(2, nullptr, needLoad);
    finished = fillIsoTable(c, model, station, needLevels, table.values.data());
    // The narrowed set of variables to load is meant for this pass alone, so it is reset after an
    // abort too.
    c.setVariablesToLoad(0, nullptr, nullptr);
    run.endProgress();
  }
  if (finished) {
    table.valid = true;
    VariableSet& variables = c.variablesToWrite({});
    for (int k = 0; k < rows; ++k) {
      variables.isoVars[static_cast<size_t>(k)].valid = 1;
      variables.isoVars[static_cast<size_t>(k)].dirty = 0;
    }
    findVariableRanges(c, current, run, table, station, 2.5f);
    // Longitude and latitude take the map's extents. This must follow findVariableRanges so that
    // the map's values are the ones that remain.
    variables.isoVars[0].rangeMin = model.map.projXMin;
    variables.isoVars[0].rangeMax = model.map.projXMax;
    variables.isoVars[1].rangeMin = model.map.projYMin;
    variables.isoVars[1].rangeMax = model.map.projYMax;
  }
  if (current.cursor().index >= 1) current.reload(c);
  // The projection is global to bromlet, so the copy taken on entry is put back for the drawing
  // code.
  bromlet::proj = savedProjection;
  return changed;
}

}  // namespace qel
