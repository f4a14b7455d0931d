#pragma once
// One iso-surface variable: the value of a variable where a surface variable
// takes a given value (or at the bottom of the station).
#include <cstdint>
#include <type_traits>

#include "qelmp/collection/variable_def.h"

namespace qel {

inline constexpr int kIsoSurfaceSlots = 20;
// Records 0..3: projected longitude and latitude, time and day of year.
inline constexpr int kBuiltInIsoVars = 4;
inline constexpr float kIsoBottom = 9999.0f;
inline constexpr float kIsoTop = -9999.0f;

struct ISOSURVAR {
  int32_t valid = 0;  // values computed for the current definition
  int32_t dirty = 0;  // values must be computed again
  int32_t kind = 0;   // 0 projected lon, 1 projected lat, 2 time, 3 day of year, 4.. user
  int32_t variable = 0;
  int32_t surfaceVariable = 0;
  float isoValue = 0.0f;
  float rangeMin = 0.0f;
  float rangeMax = 0.0f;
  char label[151] = {};
  char plainLabel[151] = {};
  char name[151] = {};
  // Which iso-surface variable the record describes while the program
  // runs (VariableDef::identity); not stored.
  uint64_t identity = std::is_constant_evaluated() ? 0 : newVariableIdentity();
};

}  // namespace qel
