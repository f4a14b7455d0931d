/*
 * Brings the variable numbers of the data windows back in line with the variables that exist.
 * validateWindowVariables walks through the windows in use of each mode and hands them to the
 * check for that kind of window, which corrects the numbers, marks the window for redraw where a
 * variable was lost and sets its valid flag. The isopycnal switch is settled afterwards from the
 * corrected Y axis. Signs survive clamping, since a negative number means the same variable on a
 * reversed axis.
 */
#include "qelmp/views/window_variables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/view_model.h"

namespace qel {
namespace {

// An axis whose variable lies beyond the limit gets an automatic range and
// its window a redraw; the variable is clamped to -limit..limit.
void clampAxis(WindowSettings& w, int32_t& var, float& min, int limit) {
  // The test has to come before the clamp, which hides the loss. With a limit of 8, -12 becomes -8
  // and the range turns automatic.
  if (std::abs(var) > limit) {
    min = kUnsetRange;
    w.redraw = 1;
  }
  var = std::clamp(var, -limit, limit);
}

bool inRange(int var, int low, int high) { return std::abs(var) >= low && std::abs(var) <= high; }

// STATION windows pass withZ false and keep zVar untouched. A lost colour variable becomes 0,
// meaning none, instead of being clamped to an unrelated one.
void validateProfileWindow(WindowSettings& w, int n, bool withZ) {
  clampAxis(w, w.xVar, w.xMin, n);
  clampAxis(w, w.yVar, w.yMin, n);
  if (withZ && std::abs(w.zVar) > n) {
    w.zVar = 0;
    w.zMin = kUnsetRange;
    w.redraw = 1;
  }
  w.valid = std::abs(w.xVar) <= n && std::abs(w.yVar) <= n;
}

void validateSectionWindow(WindowSettings& w, int n) {
  clampAxis(w, w.xVar, w.xMin, n);
  clampAxis(w, w.yVar, w.yMin, n);
  clampAxis(w, w.zVar, w.zMin, n);
  // With X at 0 the window needs a colour variable, so variable 2 is put in. If only one variable
  // exists, the check below then finds the window invalid.
  if (w.xVar == 0 && w.zVar == 0) {
    w.zVar = 2;
    w.zMin = kUnsetRange;
    w.redraw = 1;
  }
  const bool xy = inRange(w.xVar, 1, n) && inRange(w.yVar, 1, n);
  w.valid = w.xVar == 0 ? (std::abs(w.yVar) <= n && inRange(w.zVar, 1, n)) || xy : xy;
}

// Iso-surface variables count from 0 to s - 1, so s itself is out of range. An axis clamped to s
// thus marks the window as invalid: with s = 4, an X variable of 6 becomes 4 and fails the test 4
// < 4.
void validateSurfaceWindow(WindowSettings& w, int s) {
  // Kept because zVar may be set to 0 on the next line, while the loop must still see the lost
  // number to reset the colour range.
  const int z = w.zVar;
  if (std::abs(w.zVar) >= s) w.zVar = 0;
  for (auto [var, min] : {std::pair{w.xVar, &w.xMin}, {w.yVar, &w.yMin}, {z, &w.zMin}})
    if (std::abs(var) > s) {
      *min = kUnsetRange;
      w.redraw = 1;
    }
  w.xVar = std::clamp(w.xVar, -s, s);
  w.yVar = std::clamp(w.yVar, -s, s);
  w.zVar = std::clamp(w.zVar, -s, s);
  const bool mapType = w.xVar == 0 && std::abs(w.yVar) == 1;
  if (mapType && w.zVar == 0) {
    w.zVar = 4;
    w.zMin = kUnsetRange;
    w.redraw = 1;
    w.valid = 4 < s;
  } else if (mapType) {
    w.valid = std::abs(w.zVar) < s;
  } else {
    w.valid = std::abs(w.xVar) < s && std::abs(w.yVar) < s && std::abs(w.zVar) < s;
  }
}

// The collection variable behind a window's Y axis (through the iso-surface
// variable in the SURFACE mode); 0 when there is none.
int yVariable(const RCollection& c, int mode, const WindowSettings& w) {
  int v = std::abs(w.yVar);
  if (mode == kViewSurface) {
    if (v >= std::min(c.isoVarCount, kIsoSurfaceSlots)) return 0;
    v = c.isoVars[static_cast<size_t>(v)].variable;
  }
  // The bound protects the caller, which uses the result as an index into the collection's
  // variables.
  return v >= 1 && v <= std::min(c.varCount, kMaxVariables) ? v : 0;
}

}  // namespace

void validateWindowVariables(ViewModel& model, const RCollection& collection) {
  const int n = std::clamp(collection.varCount, 0, kMaxVariables);
  const int s = std::clamp(collection.isoVarCount, 0, kIsoSurfaceSlots);
  model.map.valid = 1;
  for (int mode = kViewStation; mode <= kViewSurface; ++mode) {
    // Windows beyond the mode's count are not checked and keep their numbers.
    for (int i = 1; i <= std::clamp(model.windowCounts[mode], 0, kMaxWindows); ++i) {
      WindowSettings& w = model.window(mode, i);
      switch (mode) {
        case kViewStation: validateProfileWindow(w, n, false); break;
        case kViewScatter: validateProfileWindow(w, n, true); break;
        case kViewSection: validateSectionWindow(w, n); break;
        default: validateSurfaceWindow(w, s); break;
      }
      const int y = yVariable(collection, mode, w);
      if (y == 0 || !std::strstr(collection.vars[static_cast<size_t>(y)].label, "Tpot-")) w.isopycnalsOn = 0;
    }
  }
}

}  // namespace qel
