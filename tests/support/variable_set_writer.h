#pragma once
// Tests, benchmarks and fuzz seeds set up a collection's variables as its
// writers do.
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"

namespace qel {

struct VariableSetTestAccess {
  static VariableSet& of(RCollection& collection) { return collection.variablesToWrite({}); }
};

// The variable set of collection, for a test to write.
inline VariableSet& writableVariables(RCollection& collection) { return VariableSetTestAccess::of(collection); }

}  // namespace qel
