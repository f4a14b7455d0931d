#pragma once
// Whether a station read into memory holds a block of values of a variable.
#include "qelmp/collection/rstation.h"

namespace qel {

inline bool stationHasVariable(const RStation& s, int v) {
  return v >= 1 && v < kStationVarSlots && s.start[v] >= 0 && (v == 1 || s.count[v] > 0);
}

}  // namespace qel
