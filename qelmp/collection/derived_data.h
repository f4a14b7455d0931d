#pragma once
// What a collection keeps for its derived variables besides their
// definitions: the formula texts of the Expression and Macro File
// variables, the reference fields of the Difference variables, the
// atmospheric tracer histories, the program's neutral-density tables and
// the decoding of time values.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/reference_field.h"

namespace bromlet {
struct NeutralDensityTables;
}

namespace qel {

inline constexpr int kMacroSlots = 10;
inline constexpr int kMacroTextSize = 501;  // 500 characters and the terminator

// Turns a value of a time variable into a date with the conversion code and
// the reference date of derived variable `variable`, as the date and time
// conversions do. The five outputs arrive holding defaults that a form may
// keep; 1 when a date was decoded and written, 0 when not.
using TimeValueDecoder = std::function<int(int variable, double value, int code, int16_t& month, int16_t& day,
                                           int16_t& year, int16_t& hour, int16_t& minute)>;

struct DerivedVariableData {
  // Formula slots, shared by Expression and Macro File variables; a
  // variable's param names its slot, the collection's macroVarCount counts
  // the slots in use.
  std::array<std::array<char, kMacroTextSize>, kMacroSlots> macroTexts{};
  // Reference slots; a Difference variable's param names its slot.
  std::array<std::unique_ptr<ReferenceField>, kReferenceSlots> referenceFields;
  // CFC-11, CFC-12, CFC-10, CFC-113 and CH4, loaded at start-up.
  std::array<AtmHistory, kAtmTracerCount> atmHistories{};
  // The program's neutral-density tables (not owned); null or not loaded:
  // Neutral Density variables stay absent.
  bromlet::NeutralDensityTables* neutralDensity = nullptr;
  // Without a decoder the time-variable kinds stay absent.
  TimeValueDecoder decodeTimeValue;
};

}  // namespace qel
