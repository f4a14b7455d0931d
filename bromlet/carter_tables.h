#pragma once
// The Carter echo-sounding correction tables (NP139), generated into
// carter_tables.cpp by tools/make_carter_tables.py.
#include <cstdint>

namespace bromlet {

// Entry 0 unused; entries 1..180 the positions of the band records of the
// latitude bands 89, 88, ..., -90 (entry k for band 90 - k); entry 181 the
// end of the table. A band record: the band's latitude, then (longitude,
// area) pairs sorted by longitude from -180.
extern const int16_t kCarterAreaLookup[6128];
inline constexpr int kCarterBands = 180;

// Entry 0 is -999; entries 1..86 the positions of the records of areas 1..85
// and the end of the table. An area record: the area number, then the
// corrected depths (m) for the uncorrected depths 200, 300, 400, ... m.
extern const int16_t kCarterCorrections[5813];
inline constexpr int kCarterAreas = 85;

}  // namespace bromlet
