#pragma once
// What the windows read of a station held in memory: whether it holds a
// block of values of a variable, and a value that passes the quality limit.
#include "bromlet/constants.h"
#include "qelmp/collection/rstation.h"

namespace qel {

inline bool stationHasVariable(const RStation& s, int v) {
  return v >= 1 && v < kStationVarSlots && s.start[v] >= 0 && (v == 1 || s.count[v] > 0);
}

// The value of v at sample i, missing where its quality flag is above qualityLimit.
inline float acceptedValue(const RStation& s, int v, int i, int qualityLimit) {
  const float value = s.getValue(v, i, bromlet::xmiss);
  return value == bromlet::xmiss || s.getFlag(v, i) > qualityLimit ? bromlet::xmiss : value;
}

}  // namespace qel
