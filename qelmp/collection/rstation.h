#pragma once
// One station in memory: its header, one block of values per present
// variable and one quality flag per value. Variable v's value at sample i is
// values[start[v] + i]; every present variable's block holds count[1] entries.
#include <cstdint>
#include <vector>

#include "qelmp/collection/station_header.h"

namespace qel {

class RCollection;
struct ImportConversions;
struct SelectionCriteria;
struct SubsamplingSettings;
struct VariableSet;

// Quality flags stored with each value.
enum QualityFlag : uint8_t { kFlagGood = 0, kFlagUnknown = 1, kFlagQuestionable = 4, kFlagBad = 8 };

inline constexpr int kStationCapacity = 100000;
inline constexpr int kStationVarSlots = 51;  // indexed by variable number 1..50

class RStation {
 public:
  RStation();
  // Leaves its buffers to the next station made (rstation.cpp).
  ~RStation();
  RStation(const RStation&) = default;
  RStation& operator=(const RStation&) = default;
  RStation(RStation&&) noexcept = default;
  RStation& operator=(RStation&&) noexcept = default;

  int32_t number = 0;  // 1..number of stations; 0 after construction
  int32_t capacity = kStationCapacity;
  RCollection* collection = nullptr;  // the collection it was read from; not owned
  int16_t count[kStationVarSlots] = {};
  int32_t start[kStationVarSlots] = {};
  StationHeader header;  // header.valueCount = used entries of the buffers
  std::vector<float> values;
  std::vector<uint8_t> flags;

  // The value of variable v at sample i; dflt when either is out of range or
  // the variable is absent.
  float getValue(int v, int i, float dflt) const;
  // The samples of v as one block, value i of which getValue(v, i, ...)
  // gives for every sample; null when getValue would give the default.
  const float* valueBlock(int v) const;
  // Its flag; 8 (bad) in the same cases.
  uint8_t getFlag(int v, int i) const;

  // Sets every value after variable 1's block whose flag is above threshold
  // to missing; returns how many. Counts are not recomputed.
  int applyQualityFilter(uint8_t threshold, float missing);
  // Blanks variables 2.. at every sample that fails the criteria's
  // validation range.
  void applySampleValidation(const SelectionCriteria& criteria, float missing);

  // 1 when variable x covers the profile of vertical variable z well enough
  // (the collection's good-coverage settings); ends adds the surface and
  // the bottom as levels. A station without samples fails.
  int hasGoodCoverage(int z, int x, float missing, int ends) const;
  // Keeps only the samples the sub-sampling rule chooses.
  void subsample(const VariableSet* variables, const SubsamplingSettings& settings);
  // Removes the samples whose validation variable lies outside the
  // validation range; returns the number of samples left.
  int keepSamplesInRange(const SelectionCriteria& criteria);
  // Converts the stored variables' values as the import associated them.
  void applyImportConversions(const VariableSet* variables, ImportConversions& conversions);

  // Empties the station: no samples, every variable absent.
  void clear();

  // Appends the collection's derived variables that are flagged for loading
  // as further blocks, in variable order (derived_engine.cpp).
  void computeDerivedVariables(float missing);

 private:
  // Number of variables of the collection (50 without one).
  int variableLimit() const;
};

}  // namespace qel
