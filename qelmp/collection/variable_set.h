#pragma once
// The variables of one collection: the stored ones, the derived ones behind
// them with what their formulas need, the iso-surface variables and which
// variables a station read loads. The collection owns it; only the change
// of the variable set, the derived and iso-surface definitions and the
// collection's loading of its files write it, everyone else reads it.
#include <array>
#include <cstdint>

#include "qelmp/collection/derived_data.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/variable_def.h"

namespace qel {

struct VariableSet {
  int32_t storedVarCount = 0;
  int32_t varCount = 0;  // stored and derived
  int32_t isoVarCount = 0;
  int32_t macroVarCount = 0;       // formula slots of derived.macroTexts in use
  int32_t differenceVarCount = 0;  // reference slots of derived.referenceFields in use
  int32_t lonVar = kLongitudeVar;
  int32_t latVar = kLatitudeVar;

  std::array<VariableDef, kVariableSlots> vars{};
  std::array<int32_t, kVariableSlots> loadFlags{};
  std::array<ISOSURVAR, kIsoSurfaceSlots> isoVars{};

  // Formula texts, reference fields and outside tables of derived variables.
  DerivedVariableData derived;
};

}  // namespace qel
