/*
 * Finds the variable record behind a window axis, going through the iso-surface table in the
 * SURFACE mode.
 */
#include "qelmp/views/geometry/z_variable.h"

#include <cstdlib>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/viewmode.h"

namespace qel {

const VariableDef& windowZVariable(const VariableSet& variables, int viewMode, int zVar) {
  int v = std::abs(zVar);
  if (viewMode == kViewSurface) v = v < kIsoSurfaceSlots ? variables.isoVars[static_cast<size_t>(v)].variable : 0;
  // Tested after the iso-surface lookup, so that a variable number taken from that table is also
  // checked before it is used as an index.
  if (v < 0 || v >= kVariableSlots) v = 0;
  return variables.vars[static_cast<size_t>(v)];
}

}  // namespace qel
