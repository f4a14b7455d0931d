#include "qelmp/views/windows/window_variables_shown.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/redraw/redraw_request.h"
#include "qelmp/views/windows/window_management.h"

namespace qel {
namespace {

// The variables a window names: its X, Y and Z axes, then the X and Y
// components of its arrows.
constexpr int kAxes = 3;
constexpr int kReferences = 5;
bool isArrowComponent(int reference) { return reference > kAxes; }

int variableOf(const WindowSettings& w, int reference) {
  switch (reference) {
    case 1: return w.xVar;
    case 2: return w.yVar;
    case 3: return w.zVar;
    case 4: return w.arrowXComponent;
    default: return w.arrowYComponent;
  }
}
void setVariableOf(WindowSettings& w, int reference, int v) {
  switch (reference) {
    case 1: w.xVar = v; break;
    case 2: w.yVar = v; break;
    case 3: w.zVar = v; break;
    case 4: w.arrowXComponent = static_cast<uint8_t>(v); break;
    default: w.arrowYComponent = static_cast<uint8_t>(v); break;
  }
}

// The SURFACE windows show iso-surface variables, the others variables. The
// section distance, longitude and latitude and the built-in iso-surface
// variables keep their numbers whatever changes.
bool isoSurfaces(int mode) { return mode == kViewSurface; }
bool fixedEntry(int mode, int v) {
  return isoSurfaces(mode) ? v < kBuiltInIsoVars : v == 0 || v >= kLongitudeVar;
}
int entries(const VariableSet& variables, int mode) {
  return isoSurfaces(mode) ? std::clamp<int>(variables.isoVarCount, 0, kIsoSurfaceSlots)
                           : std::clamp<int>(variables.varCount, 0, kMaxVariables) + 1;
}
uint64_t identityOf(const VariableSet& variables, int mode, int v) {
  return isoSurfaces(mode) ? variables.isoVars[static_cast<size_t>(v)].identity
                           : variables.vars[static_cast<size_t>(v)].identity;
}
std::string labelOf(const VariableSet& variables, int mode, int v) {
  if (isoSurfaces(mode)) return v < kIsoSurfaceSlots ? variables.isoVars[static_cast<size_t>(v)].label : "";
  return v < kVariableSlots ? variables.vars[static_cast<size_t>(v)].label : "";
}

// The number the variable of that identity has now; -1 when it is gone.
int numberNow(const VariableSet& variables, int mode, uint64_t identity) {
  for (int v = 0; v < entries(variables, mode); ++v)
    if (!fixedEntry(mode, v) && identityOf(variables, mode, v) == identity) return v;
  return -1;
}

}  // namespace

WindowVariablesShown::WindowVariablesShown(const ViewModel& model, const VariableSet& variables) {
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int n = 1; n <= std::min(model.windowCounts[mode], kMaxWindows); ++n)
      for (int reference = 1; reference <= kReferences; ++reference) {
        Reference r{mode, n, reference, variableOf(model.window(mode, n), reference), 0, {}};
        const int v = std::abs(r.number);
        if (v < entries(variables, mode) && !fixedEntry(mode, v)) {
          r.identity = identityOf(variables, mode, v);
          r.label = labelOf(variables, mode, v);
        }
        references_.push_back(r);
      }
}

RedrawRequest WindowVariablesShown::follow(ViewModel& model, const VariableSet& variables) const {
  RedrawRequest changed;
  std::vector<const Reference*> lost;
  for (const Reference& r : references_) {
    if (r.identity == 0) continue;
    const int now = numberNow(variables, r.mode, r.identity);
    const bool component = isArrowComponent(r.reference);
    if (!component && (now < 0 || labelOf(variables, r.mode, now) != r.label)) lost.push_back(&r);
    // An axis whose variable is gone shows another; an arrow component
    // whose variable is gone names none, and the window draws no arrows.
    if (now < 0 && !component) continue;
    WindowSettings& w = model.window(r.mode, r.window);
    const int renumbered = now < 0 ? 0 : r.number < 0 ? -now : now;
    if (variableOf(w, r.reference) == renumbered) continue;
    setVariableOf(w, r.reference, renumbered);
    changed.windows.mark(r.mode, r.window);
  }
  changed |= validateWindowVariables(model, variables);
  for (const Reference* r : lost) changed |= resetWindowAxisRange(model, r->mode, r->window, r->reference);
  return changed;
}

}  // namespace qel
