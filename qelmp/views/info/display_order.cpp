/*
 * Inverts the variables' position fields into a list indexed by position: one pass places the
 * claims, a second fills the gaps.
 */
#include "qelmp/views/info/display_order.h"

#include <algorithm>

#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

std::vector<int> variablesInDisplayOrder(const VariableSet& variables) {
  std::vector<int> order(static_cast<size_t>(std::max(variables.varCount, 0)), 0);
  for (int v = 1; v <= variables.varCount && v < kVariableSlots; ++v) {
    const int p = variables.vars[static_cast<size_t>(v)].position;
    // Zero marks a free slot, which works because variable numbers start at 1.
    if (p >= 1 && p <= variables.varCount && order[static_cast<size_t>(p - 1)] == 0)
      order[static_cast<size_t>(p - 1)] = v;
  }
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == 0) order[i] = static_cast<int>(i) + 1;
  return order;
}

}  // namespace qel
