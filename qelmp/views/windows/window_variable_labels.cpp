/*
 * Records one label per window axis, then later rebuilds the labels and resets the range of each
 * axis whose label differs. Both passes walk the axes through forEachAxis, so a label's position
 * in the flat list is the only link to its axis. The match therefore holds only while the window
 * counts stay the same between construction and comparison.
 */
#include "qelmp/views/windows/window_variable_labels.h"

#include <algorithm>
#include <cstdlib>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr int kAxes = 3;

// The label of the variable on an axis of a window of the mode; empty for
// a number past the lists.
std::string axisLabel(const RCollection& c, int mode, const WindowSettings& w, int axis) {
  // The sign is dropped before the lookup, since a reversed axis stores its variable negated: -5
  // and 5 both read entry 5.
  const int v = std::abs(axis == 1 ? w.xVar : axis == 2 ? w.yVar : w.zVar);
  if (mode == kViewSurface)
    return v < std::min<int>(c.isoVarCount, kIsoSurfaceSlots) ? c.isoVars[static_cast<size_t>(v)].label : "";
  return v < kVariableSlots ? c.vars[static_cast<size_t>(v)].label : "";
}

// Every axis of the windows each mode's layout holds.
template <typename Each>
void forEachAxis(const ViewModel& model, Each each) {
  for (int mode = kViewStation; mode <= kViewSurface; ++mode)
    for (int n = 1; n <= std::min(model.windowCounts[mode], kMaxWindows); ++n)
      for (int axis = 1; axis <= kAxes; ++axis) each(mode, n, axis);
}

}  // namespace

WindowVariableLabels::WindowVariableLabels(const ViewModel& model, const RCollection& c) {
  forEachAxis(model, [&](int mode, int n, int axis) { labels_.push_back(axisLabel(c, mode, model.window(mode, n), axis)); });
}

int WindowVariableLabels::resetChangedRanges(ViewModel& model, const RCollection& c, RedrawRequest& changedWindows) const {
  int changed = 0;
  size_t k = 0;
  forEachAxis(model, [&](int mode, int n, int axis) {
    // An axis beyond the stored list counts as changed. The index advances before the early
    // return, so labels and axes stay in step.
    const bool same = k < labels_.size() && axisLabel(c, mode, model.window(mode, n), axis) == labels_[k];
    ++k;
    if (same) return;
    changedWindows |= resetWindowAxisRange(model, mode, n, axis);
    ++changed;
  });
  return changed;
}

}  // namespace qel
