/*
 * Keeps window settings consistent with the variables at hand and with the window count.
 * Validation runs over every window slot of the four modes, pulls axis variables back into range,
 * unsets the minimum of an axis it had to change and sets the valid flag. Creating and deleting
 * windows work on the same 1-based slots and carry the gridding properties and contour levels
 * along with the settings.
 */
#include "qelmp/views/windows/window_management.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {
namespace {

// Clamps var to -limit..limit; out of range unsets min and says so.
bool fitVariable(int32_t& var, float& min, int limit) {
  // With limit 20, -25 becomes -20 and its minimum is unset, while -20 itself passes untouched.
  const bool outside = std::abs(var) > limit;
  if (outside) min = kUnsetRange;
  var = std::clamp(var, -limit, limit);
  return outside;
}

bool within(int var, int lo, int hi) { return std::abs(var) >= lo && std::abs(var) <= hi; }

void validateModeWindows(ViewModel& model, int mode, int n, WindowMarks& changed) {
  // Runs over all slots, including those above the current window count.
  for (int k = 1; k <= kMaxWindows; ++k) {
    WindowSettings& w = model.window(mode, k);
    if (fitVariable(w.xVar, w.xMin, n)) changed.mark(mode, k);
    if (fitVariable(w.yVar, w.yMin, n)) changed.mark(mode, k);
    if (mode == kViewStation) {
      w.valid = within(w.xVar, 0, n) && within(w.yVar, 0, n);
      continue;
    }
    if (mode == kViewScatter) {
      // A scatter window can do without Z, so a Z out of range is dropped rather than clamped to
      // another variable.
      if (std::abs(w.zVar) > n) {
        w.zVar = 0;
        w.zMin = kUnsetRange;
        changed.mark(mode, k);
      }
      w.valid = within(w.xVar, 0, n) && within(w.yVar, 0, n);
      continue;
    }
    if (fitVariable(w.zVar, w.zMin, n)) changed.mark(mode, k);
    // X variable 0 is the section distance; such a window needs a Z variable to show, so 2 is
    // filled in.
    if (w.xVar == 0 && w.zVar == 0) {
      w.zVar = 2;
      w.zMin = kUnsetRange;
      changed.mark(mode, k);
    }
    // With distance on X, Y may be variable 0 but Z must be 1..n; otherwise X and Y must both be
    // 1..n.
    w.valid = w.xVar == 0 ? (within(w.yVar, 0, n) && within(w.zVar, 1, n)) || (within(w.xVar, 1, n) && within(w.yVar, 1, n))
                          : within(w.xVar, 1, n) && within(w.yVar, 1, n);
  }
}

void validateSurfaceWindows(ViewModel& model, int s, WindowMarks& changed) {
  for (int k = 1; k <= kMaxWindows; ++k) {
    WindowSettings& w = model.window(kViewSurface, k);
    // Keeps the Z index as it was, because the next line may zero it before the range test.
    const int z = w.zVar;
    if (std::abs(w.zVar) >= s) w.zVar = 0;
    if (std::abs(w.xVar) > s) w.xMin = kUnsetRange, changed.mark(kViewSurface, k);
    if (std::abs(w.yVar) > s) w.yMin = kUnsetRange, changed.mark(kViewSurface, k);
    if (std::abs(z) > s) w.zMin = kUnsetRange, changed.mark(kViewSurface, k);
    // Usable indices end at s - 1. An axis clamped to s therefore still fails the tests below and
    // leaves the window invalid.
    w.xVar = std::clamp(w.xVar, -s, s);
    w.yVar = std::clamp(w.yVar, -s, s);
    w.zVar = std::clamp(w.zVar, -s, s);
    // Longitude against latitude is a map and needs a Z variable. The default is 4, the first user
    // iso-surface variable, so the window is valid only if s is at least 5.
    if (w.xVar == 0 && std::abs(w.yVar) == 1) {
      if (w.zVar == 0) {
        w.zVar = 4;
        w.zMin = kUnsetRange;
        changed.mark(kViewSurface, k);
        w.valid = 4 < s;
      } else {
        w.valid = std::abs(w.zVar) < s;
      }
    } else {
      w.valid = std::abs(w.xVar) < s && std::abs(w.yVar) < s && std::abs(w.zVar) < s;
    }
  }
}

// The label behind a window's Y variable.
const char* yLabel(const VariableSet& variables, int mode, const WindowSettings& w) {
  int v = std::abs(w.yVar);
  // Goes from the iso-surface index to the variable it shows; an index past the slots falls back
  // to variable 0.
  if (mode == kViewSurface) v = v < kIsoSurfaceSlots ? variables.isoVars[v].variable : 0;
  return v >= 0 && v < kVariableSlots ? variables.vars[v].label : "";
}

void copyGridding(ViewModel& model, int mode, int from, int to) {
  if (mode == kViewStation) return;
  model.griddingOf(mode, to) = model.griddingOf(mode, from);
  // Just the levels in use are copied, and the clamp keeps a bad count from running past the level
  // arrays.
  const int levels = std::clamp(model.griddingOf(mode, from).levelCount, 0, kMaxContourLevels);
  std::copy(model.levelsOf(mode, from), model.levelsOf(mode, from) + levels, model.levelsOf(mode, to));
}

}  // namespace

RedrawRequest validateWindowVariables(ViewModel& model, const VariableSet& variables) {
  const int n = variables.varCount;
  const int s = variables.isoVarCount;
  model.map.valid = 1;
  RedrawRequest changed;
  // Axis variables are corrected first, since the isopycnal check below looks up the label of the
  // final Y variable.
  for (int mode : {kViewStation, kViewScatter, kViewSection}) validateModeWindows(model, mode, n, changed.windows);
  validateSurfaceWindows(model, s, changed.windows);
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int k = 1; k <= kMaxWindows; ++k) {
      WindowSettings& w = model.window(mode, k);
      // Isopycnals stay on only where the Y label contains "Tpot-".
      if (w.isopycnalsOn && !std::strstr(yLabel(variables, mode, w), "Tpot-")) w.isopycnalsOn = 0;
    }
  return changed;
}

int createTwinWindow(ViewModel& model, int mode, int n, float pageWidth, float pageHeight) {
  int& count = model.windowCounts[mode];
  if (count >= kMaxWindows || n < 1 || n > count) return 0;
  // count refers to the model's own counter, so after this step it is also the number of the new
  // window.
  ++count;
  WindowSettings& twin = model.window(mode, count);
  twin = model.window(mode, n);
  // Centres the twin on the page: width 20 and length 8 give an offset of 6.
  twin.templateXOffsetCm = (pageWidth - twin.templateXLengthCm) / 2.0f;
  twin.templateYOffsetCm = (pageHeight - twin.templateYLengthCm) / 2.0f;
  copyGridding(model, mode, n, count);
  return 1;
}

int deleteWindow(ViewModel& model, int mode, int n) {
  int& count = model.windowCounts[mode];
  if (n < 1 || n > count) return 0;
  // Moves later windows down in ascending order, so each is read before it is overwritten.
  // Deleting 2 of 4 copies 3 to 2 and 4 to 3; slot 4 keeps its contents but falls outside the
  // count.
  for (int k = n; k < count; ++k) {
    model.window(mode, k) = model.window(mode, k + 1);
    copyGridding(model, mode, k + 1, k);
  }
  --count;
  return 1;
}

}  // namespace qel
