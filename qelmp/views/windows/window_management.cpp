#include "qelmp/views/windows/window_management.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/model/view_model.h"

namespace qel {
namespace {

// Clamps var to -limit..limit; out of range unsets min and marks a redraw.
void fitVariable(int32_t& var, float& min, int32_t& redraw, int limit) {
  if (std::abs(var) > limit) {
    min = kUnsetRange;
    redraw = 1;
  }
  var = std::clamp(var, -limit, limit);
}

bool within(int var, int lo, int hi) { return std::abs(var) >= lo && std::abs(var) <= hi; }

void validateModeWindows(ViewModel& model, int mode, int n) {
  for (int k = 1; k <= kMaxWindows; ++k) {
    WindowSettings& w = model.window(mode, k);
    fitVariable(w.xVar, w.xMin, w.redraw, n);
    fitVariable(w.yVar, w.yMin, w.redraw, n);
    if (mode == kViewStation) {
      w.valid = within(w.xVar, 0, n) && within(w.yVar, 0, n);
      continue;
    }
    if (mode == kViewScatter) {
      if (std::abs(w.zVar) > n) {
        w.zVar = 0;
        w.zMin = kUnsetRange;
        w.redraw = 1;
      }
      w.valid = within(w.xVar, 0, n) && within(w.yVar, 0, n);
      continue;
    }
    fitVariable(w.zVar, w.zMin, w.redraw, n);
    if (w.xVar == 0 && w.zVar == 0) {
      w.zVar = 2;
      w.zMin = kUnsetRange;
      w.redraw = 1;
    }
    w.valid = w.xVar == 0 ? (within(w.yVar, 0, n) && within(w.zVar, 1, n)) || (within(w.xVar, 1, n) && within(w.yVar, 1, n))
                          : within(w.xVar, 1, n) && within(w.yVar, 1, n);
  }
}

void validateSurfaceWindows(ViewModel& model, int s) {
  for (int k = 1; k <= kMaxWindows; ++k) {
    WindowSettings& w = model.window(kViewSurface, k);
    const int z = w.zVar;
    if (std::abs(w.zVar) >= s) w.zVar = 0;
    if (std::abs(w.xVar) > s) w.xMin = kUnsetRange, w.redraw = 1;
    if (std::abs(w.yVar) > s) w.yMin = kUnsetRange, w.redraw = 1;
    if (std::abs(z) > s) w.zMin = kUnsetRange, w.redraw = 1;
    w.xVar = std::clamp(w.xVar, -s, s);
    w.yVar = std::clamp(w.yVar, -s, s);
    w.zVar = std::clamp(w.zVar, -s, s);
    if (w.xVar == 0 && std::abs(w.yVar) == 1) {
      if (w.zVar == 0) {
        w.zVar = 4;
        w.zMin = kUnsetRange;
        w.redraw = 1;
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
const char* yLabel(const RCollection& c, int mode, const WindowSettings& w) {
  int v = std::abs(w.yVar);
  if (mode == kViewSurface) v = v < kIsoSurfaceSlots ? c.isoVars[v].variable : 0;
  return v >= 0 && v < kVariableSlots ? c.vars[v].label : "";
}

void copyGridding(ViewModel& model, int mode, int from, int to) {
  if (mode == kViewStation) return;
  model.griddingOf(mode, to) = model.griddingOf(mode, from);
  const int levels = std::clamp(model.griddingOf(mode, from).levelCount, 0, kMaxContourLevels);
  std::copy(model.levelsOf(mode, from), model.levelsOf(mode, from) + levels, model.levelsOf(mode, to));
}

}  // namespace

void validateWindowVariables(ViewModel& model, const RCollection& c) {
  const int n = c.varCount;
  const int s = c.isoVarCount;
  model.map.valid = 1;
  for (int mode : {kViewStation, kViewScatter, kViewSection}) validateModeWindows(model, mode, n);
  validateSurfaceWindows(model, s);
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int k = 1; k <= kMaxWindows; ++k) {
      WindowSettings& w = model.window(mode, k);
      if (w.isopycnalsOn && !std::strstr(yLabel(c, mode, w), "Tpot-")) w.isopycnalsOn = 0;
    }
}

int createTwinWindow(ViewModel& model, int mode, int n, float pageWidth, float pageHeight) {
  int& count = model.windowCounts[mode];
  if (count >= kMaxWindows || n < 1 || n > count) return 0;
  ++count;
  WindowSettings& twin = model.window(mode, count);
  twin = model.window(mode, n);
  twin.templateXOffsetCm = (pageWidth - twin.templateXLengthCm) / 2.0f;
  twin.templateYOffsetCm = (pageHeight - twin.templateYLengthCm) / 2.0f;
  copyGridding(model, mode, n, count);
  return 1;
}

int deleteWindow(ViewModel& model, int mode, int n) {
  int& count = model.windowCounts[mode];
  if (n < 1 || n > count) return 0;
  for (int k = n; k < count; ++k) {
    model.window(mode, k) = model.window(mode, k + 1);
    copyGridding(model, mode, k + 1, k);
  }
  --count;
  return 1;
}

}  // namespace qel
