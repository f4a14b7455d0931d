#include "qelmp/collection/rstation.h"

#include <algorithm>

#include "qelmp/collection/rcollection.h"

namespace qel {

RStation::RStation() : values(kStationCapacity), flags(kStationCapacity) { clear(); }

void RStation::clear() {
  std::fill(std::begin(count), std::end(count), int16_t{0});
  std::fill(std::begin(start), std::end(start), -1);
  header.valueCount = 0;
}

int RStation::variableLimit() const {
  return collection ? std::min(collection->varCount, kStationVarSlots - 1) : kStationVarSlots - 1;
}

float RStation::getValue(int v, int i, float dflt) const {
  if (v < 1 || v > variableLimit() || i < 0 || i >= count[1] || start[v] < 0) return dflt;
  const int64_t at = int64_t{start[v]} + i;
  return at < capacity ? values[static_cast<size_t>(at)] : dflt;
}

uint8_t RStation::getFlag(int v, int i) const {
  if (v < 1 || v > variableLimit() || i < 0 || i >= count[1] || start[v] < 0) return kFlagBad;
  const int64_t at = int64_t{start[v]} + i;
  return at < capacity ? flags[static_cast<size_t>(at)] : uint8_t{kFlagBad};
}

int RStation::applyQualityFilter(uint8_t threshold, float missing) {
  const int used = std::clamp<int>(header.valueCount, 0, capacity);
  int changed = 0;
  for (int k = std::max<int>(count[1], 0); k < used; ++k) {
    if (flags[k] > threshold) {
      values[k] = missing;
      ++changed;
    }
  }
  return changed;
}

void RStation::applySampleValidation(const SelectionCriteria& criteria, float missing) {
  const int nvar = variableLimit();
  const int var = criteria.validateVar;
  if (var < 1 || var > nvar) return;
  const int samples = count[1];
  const float lo = criteria.validateMin;
  const float r = 1.0f / (criteria.validateMax - lo);
  for (int i = 0; i < samples; ++i) {
    if (start[var] >= 0) {
      const float t = (values[start[var] + i] - lo) * r;
      if (t >= 0.0f && t <= 1.0f) continue;
    }
    for (int v = 2; v <= nvar; ++v)
      if (start[v] >= 0) values[start[v] + i] = missing;
  }
}

}  // namespace qel
