#pragma once
// Station objects kept for the whole fuzzing run and emptied for each input:
// a station's buffers hold 100000 values and flags, and making them anew for
// every input would take most of its time.
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"

namespace qel::fuzz {

// Station object `which` (0 or 1) as a new one is, apart from the values
// its buffers held before.
inline RStation& workStation(int which = 0) {
  static RStation stations[2];
  RStation& st = stations[which & 1];
  st.number = 0;
  st.capacity = kStationCapacity;
  st.collection = nullptr;
  st.header = StationHeader{};
  st.clear();
  return st;
}

}  // namespace qel::fuzz
