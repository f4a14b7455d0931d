#include "qelmp/views/windows/window_variables_shown.h"

#include <algorithm>
#include <cstdlib>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

constexpr int kAxes = 3;

int& axisVariable(WindowSettings& w, int axis) { return axis == 1 ? w.xVar : axis == 2 ? w.yVar : w.zVar; }
int axisVariable(const WindowSettings& w, int axis) { return axis == 1 ? w.xVar : axis == 2 ? w.yVar : w.zVar; }

// The SURFACE windows show iso-surface variables, the others variables. The
// section distance, longitude and latitude and the built-in iso-surface
// variables keep their numbers whatever changes.
bool isoSurfaces(int mode) { return mode == kViewSurface; }
bool fixedEntry(int mode, int v) {
  return isoSurfaces(mode) ? v < kBuiltInIsoVars : v == 0 || v >= kLongitudeVar;
}
int entries(const RCollection& c, int mode) {
  return isoSurfaces(mode) ? std::clamp<int>(c.isoVarCount, 0, kIsoSurfaceSlots)
                           : std::clamp<int>(c.varCount, 0, kMaxVariables) + 1;
}
uint64_t identityOf(const RCollection& c, int mode, int v) {
  return isoSurfaces(mode) ? c.isoVars[static_cast<size_t>(v)].identity : c.vars[static_cast<size_t>(v)].identity;
}
std::string labelOf(const RCollection& c, int mode, int v) {
  if (isoSurfaces(mode)) return v < kIsoSurfaceSlots ? c.isoVars[static_cast<size_t>(v)].label : "";
  return v < kVariableSlots ? c.vars[static_cast<size_t>(v)].label : "";
}

// The number the variable of that identity has now; -1 when it is gone.
int numberNow(const RCollection& c, int mode, uint64_t identity) {
  for (int v = 0; v < entries(c, mode); ++v)
    if (!fixedEntry(mode, v) && identityOf(c, mode, v) == identity) return v;
  return -1;
}

}  // namespace

WindowVariablesShown::WindowVariablesShown(const ViewModel& model, const RCollection& c) {
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int n = 1; n <= std::min(model.windowCounts[mode], kMaxWindows); ++n)
      for (int axis = 1; axis <= kAxes; ++axis) {
        Axis a{mode, n, axis, axisVariable(model.window(mode, n), axis), 0, {}};
        const int v = std::abs(a.number);
        if (v < entries(c, mode) && !fixedEntry(mode, v)) {
          a.identity = identityOf(c, mode, v);
          a.label = labelOf(c, mode, v);
        }
        axes_.push_back(a);
      }
}

RedrawRequest WindowVariablesShown::follow(ViewModel& model, const RCollection& c) const {
  RedrawRequest changed;
  std::vector<const Axis*> lost;
  for (const Axis& a : axes_) {
    if (a.identity == 0) continue;
    const int now = numberNow(c, a.mode, a.identity);
    if (now < 0 || labelOf(c, a.mode, now) != a.label) lost.push_back(&a);
    if (now < 0) continue;
    int& v = axisVariable(model.window(a.mode, a.window), a.axis);
    const int renumbered = a.number < 0 ? -now : now;
    if (v == renumbered) continue;
    v = renumbered;
    changed.windows.mark(a.mode, a.window);
  }
  changed |= validateWindowVariables(model, c);
  for (const Axis* a : lost) changed |= resetWindowAxisRange(model, a->mode, a->window, a->axis);
  return changed;
}

}  // namespace qel
