#pragma once
// What a collection keeps for its derived variables besides their
// definitions: the formula texts of the Expression and Macro File
// variables, the reference fields of the Difference variables, the
// atmospheric tracer histories, the program's neutral-density tables and
// the reference dates of the time-variable kinds.
#include <array>
#include <memory>

#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/reference_field.h"
#include "qelmp/collection/time_conversions.h"

namespace bromlet {
struct NeutralDensityTables;
}

namespace qel {

inline constexpr int kMacroSlots = 10;
inline constexpr int kMacroTextSize = 501;  // 500 characters and the terminator

struct DerivedVariableData {
  // Formula slots, shared by Expression and Macro File variables; a
  // variable's param names its slot, the collection's macroVarCount counts
  // the slots in use.
  std::array<std::array<char, kMacroTextSize>, kMacroSlots> macroTexts{};
  // Reference slots; a Difference variable's param names its slot.
  std::array<std::unique_ptr<ReferenceField>, kReferenceSlots> referenceFields;
  // Per reference slot: the map projection its set was exported in, the
  // type and centre longitude of the set's "map.prj"; type 0 without one.
  struct ReferenceProjection {
    int type = 0;
    double parameter = 0.0;
  };
  std::array<ReferenceProjection, kReferenceSlots> referenceProjections{};
  // CFC-11, CFC-12, CFC-10, CFC-113 and CH4, loaded at start-up.
  std::array<AtmHistory, kAtmTracerCount> atmHistories{};
  // The program's neutral-density tables (not owned); null or not loaded:
  // Neutral Density variables stay absent.
  bromlet::NeutralDensityTables* neutralDensity = nullptr;
  // Per variable number: the date that the "... since" units of a time
  // variable count from (kinds 48 and 49).
  std::array<ReferenceDate, 54> timeReferences{};
};

}  // namespace qel
