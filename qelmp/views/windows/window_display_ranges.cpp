/*
 * Finds and changes the axis range under which a variable appears in the windows. Surface windows
 * hold iso-surface indices on their axes, so both directions go through isoVars to reach the
 * variable behind an axis; other modes are handed to the window range functions. A change collects
 * the windows it touched in a RedrawRequest, which then goes to the owe_ callback.
 */
#include "qelmp/views/windows/window_display_ranges.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/windows/window_ranges.h"

namespace qel {
namespace {

// Iso-surface variables 0..3 are the fixed longitude, latitude, time and day.
constexpr int kFirstUserIsoVariable = 4;

// Takes the axis value as the window stores it, sign included; var must already be non-negative.
// An index beyond the slots matches nothing.
bool showsValuesOf(const VariableSet& variables, int isoVar, int var) {
  isoVar = std::abs(isoVar);
  return isoVar < kIsoSurfaceSlots && std::abs(variables.isoVars[static_cast<size_t>(isoVar)].variable) == var;
}

}  // namespace

void getSurfaceVariableDisplayRange(const ViewModel& model, const VariableSet& variables, int mode, int var,
                                    float& min, float& max) {
  // These limits stay in place when one of the two early returns below is taken.
  min = kUnsetRange;
  max = -kUnsetRange;
  if (mode != kViewSurface) return;
  const int v = std::abs(var);
  if (v >= kVariableSlots) return;
  min = variables.vars[static_cast<size_t>(v)].rangeMin;
  max = variables.vars[static_cast<size_t>(v)].rangeMax;
  // The break below leaves only the window loop, so a later j overwrites the range. If 4 and 6
  // both show the variable, 4 in window 2 and 6 in window 1, window 1 decides.
  for (int j = kFirstUserIsoVariable; j < std::min<int>(variables.isoVarCount, kIsoSurfaceSlots); ++j) {
    if (variables.isoVars[static_cast<size_t>(j)].variable != v) continue;
    for (int n = 1; n <= model.windowCounts[kViewSurface]; ++n) {
      const WindowSettings& w = model.window(kViewSurface, n);
      if (std::abs(w.xVar) == j) {
        min = w.xMin, max = w.xMax;
      } else if (std::abs(w.yVar) == j) {
        min = w.yMin, max = w.yMax;
      } else if (w.zVar != 0 && std::abs(w.zVar) == j) {
        min = w.zMin, max = w.zMax;
      } else {
        continue;
      }
      break;
    }
  }
  // A reversed axis, say 5000 to 0, is reported as 0 to 5000.
  if (min > max) std::swap(min, max);
}

int setVariableRangeInSurfaceWindows(ViewModel& model, const VariableSet& variables, int mode, int var, float min,
                                     float max, RedrawRequest& changedWindows) {
  if (mode != kViewSurface) return 0;
  var = std::abs(var);
  int any = 0;
  for (int n = 1; n <= model.windowCounts[kViewSurface]; ++n) {
    WindowSettings& w = model.window(kViewSurface, n);
    int changed = 0;
    if (showsValuesOf(variables, w.xVar, var)) changed |= setRangeIfChanged(1, min, max, w.xMin, w.xMax);
    if (showsValuesOf(variables, w.yVar, var)) changed |= setRangeIfChanged(1, min, max, w.yMin, w.yMax);
    // Z variable 0 means no Z, whereas 0 on X or Y is a real iso-surface index.
    if (w.zVar != 0 && showsValuesOf(variables, w.zVar, var))
      changed |= setRangeIfChanged(1, min, max, w.zMin, w.zMax);
    // Marks are added to those the caller already holds, one per window even if several axes
    // changed.
    if (changed) changedWindows.windows.mark(kViewSurface, n);
    any |= changed;
  }
  return any;
}

void WindowDisplayRanges::range(const VariableSet& variables, int variable, int viewMode, float& min, float& max) {
  if (viewMode == kViewSurface)
    getSurfaceVariableDisplayRange(model_, variables, viewMode, variable, min, max);
  else
    getVariableDisplayRange(model_, variables, viewMode, variable, min, max);
}

void WindowDisplayRanges::setRange(const VariableSet& variables, int variable, int viewMode, float min, float max) {
  RedrawRequest changed;
  if (viewMode == kViewSurface)
    setVariableRangeInSurfaceWindows(model_, variables, viewMode, variable, min, max, changed);
  else if (viewMode >= kViewStation)
    changed = setVariableRangeInWindows(model_, viewMode, std::abs(variable), min, max, viewMode != kViewStation);
  // Called even when nothing changed, then with an empty request; owe_ must hold a callable.
  owe_(changed);
}

}  // namespace qel
