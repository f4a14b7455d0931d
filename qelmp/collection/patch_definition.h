#pragma once
// The patch polygons of the Patches derived variable.
#include <array>
#include <cstdint>

namespace qel {

inline constexpr int kPatchSlots = 20;
inline constexpr int kPatchPoints = 20;

struct PatchDefinition {
  char fileName[61] = {};  // .ptc file in the collection's folder
  char xLabel[61] = {};
  char yLabel[61] = {};
  int32_t valid = 0;  // both variables are known in the collection
  int32_t xVar = 0;
  int32_t yVar = 0;
  int32_t pointCount = 0;
  float x[kPatchPoints] = {};
  float y[kPatchPoints] = {};
};

// The patches of a collection: entries[0 .. count - 1] are defined.
struct PatchTable {
  int32_t count = 0;
  std::array<PatchDefinition, kPatchSlots> entries{};
};

}  // namespace qel
