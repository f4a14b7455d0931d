#pragma once
// The order in which the text strip and the popup window list the
// collection's variables: by the display position each variable holds.
#include <vector>

namespace qel {

struct VariableSet;

// Variables 1..varCount in display order: entry p - 1 is the variable at
// position p (the first one claiming it), or p itself when none claims it.
std::vector<int> variablesInDisplayOrder(const VariableSet& variables);

}  // namespace qel
