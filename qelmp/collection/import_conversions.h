#pragma once
// The unit conversions an import applies to the stored variables of each
// station before it is stored.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

// Codes of a conversion whose offset is the missing marker.
inline constexpr int kConvertPressureToDepth = 0;
inline constexpr int kConvertPotentialToInSitu = 1;
inline constexpr int kConvertDepthToPressure = 2;

struct ImportConversions {
  // Per stored variable v: the conversion k it uses, 0 none.
  int32_t association[51] = {};
  // Per conversion k: a * x + b, or the code a when b is the missing marker.
  std::vector<float> factor;
  std::vector<float> offset;
  // Finds a variable by label, asking the user where needed (the collection's
  // identification file answers first); false when the user cancelled.
  std::function<bool(const std::string& caption, const std::string& label, int& variable)> identify;

  // The depth and salinity variables of the potential-temperature
  // conversion: looked up once per import run (0 when cancelled).
  bool identified = false;
  int depthVariable = 0;
  int salinityVariable = 0;
};

}  // namespace qel
