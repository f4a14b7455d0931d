#pragma once
// The text form of the inventory: one line per cruise record in the ".inv"
// file and in the popup information window.
#include <cstdint>
#include <string>

#include "qelmp/collection/cruise_info.h"

namespace qel {

inline constexpr char kInventoryMagic[] = "INV1.05";
inline constexpr int kHistogramLimit = 255;

// "%s\t%s\t(%d:%d)\t(%d:%d)\t(%d:%d)\t(%02d/%02d/%04d:%02d/%02d/%04d)\t(%d:%d)\t%d\t%s"
std::string formatCruiseInfoLine(const CRUISEINFO& record, int storedVars);
// One character per variable 2..nvar: the tenths of samples holding it (9 for
// 90 % and more), blank when absent; "|" after every tenth variable, "." after
// every fifth. Stops once longer than limit - 3.
std::string formatHistogramString(const int32_t* counts, int nvar, int limit);
// Order of the inventory: cruise labels compared byte by byte.
int compareCruiseInfo(const CRUISEINFO& a, const CRUISEINFO& b);

}  // namespace qel
