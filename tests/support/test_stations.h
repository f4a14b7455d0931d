/*
 * Clears a station record, then fills its header from the arguments, passing each text with its
 * field's size and the station number as decimal text.
 */
#pragma once
// A station record emptied and given the header of a test station.
#include <string>

#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"

namespace qel::test {

inline void startTestStation(RStation& st, const char* cruise, int number, const char* type, float lon, float lat,
                             int year, int month, int day) {
  st.clear();
  // Starts from a new header so that fields not set below hold their initial values.
  st.header = StationHeader{};
  setHeaderText(st.header.cruise, sizeof st.header.cruise, cruise);
  setHeaderText(st.header.station, sizeof st.header.station, std::to_string(number).c_str());
  setHeaderText(st.header.type, sizeof st.header.type, type);
  st.header.lon = lon;
  st.header.lat = lat;
  st.header.year = year;
  st.header.month = month;
  st.header.day = day;
}

}  // namespace qel::test
