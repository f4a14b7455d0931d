#pragma once
// Atmospheric histories of the transient tracers: per year the mixing ratio
// in the northern and in the southern hemisphere, read at start-up from the
// installation ("atmhist/" below the include directory). The saturation and
// partial-pressure kinds of derived variables interpolate them at a
// station's date.
#include <array>
#include <cstdint>
#include <string>

namespace qel {

inline constexpr int kAtmHistoryRows = 200;
inline constexpr int kAtmTracerCount = 5;  // CFC-11, CFC-12, CFC-10, CFC-113, CH4

struct AtmHistory {
  int32_t count = 0;  // rows read, at most kAtmHistoryRows
  float year[kAtmHistoryRows] = {};
  float north[kAtmHistoryRows] = {};
  float south[kAtmHistoryRows] = {};
};

// File names of the five tables, in tracer order.
inline constexpr std::array<const char*, kAtmTracerCount> kAtmHistoryFiles = {
    "atmcfc11.his", "atmcfc12.his", "atmcfc10.his", "atmcfc113.his", "atmch4.his"};

// Reads "<includeDir>atmhist/<fileName>" (includeDir ends with a separator):
// the first line is a header; then rows "year north south" up to the first
// line that does not give three numbers. The first 200 rows are kept. A
// missing file leaves the table empty (count 0).
void readAtmHistory(const std::string& includeDir, const char* fileName, AtmHistory& history);

// Reads all five tables in tracer order.
void readAtmHistories(const std::string& includeDir, std::array<AtmHistory, kAtmTracerCount>& histories);

}  // namespace qel
