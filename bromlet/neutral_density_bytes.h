#pragma once
// The neutral-density data set from the bytes of llp.fdt and stga.fdt
// already in memory: what NDopen does once it has read the two files.
#include <cstddef>

#include "bromlet/neutral_density.h"

namespace bromlet::nd_detail {

// 0 when loaded (or already loaded); 1 when the bytes are not a valid data
// set of the exact sizes (the record stays empty).
int loadTables(NeutralDensityTables* nd, const unsigned char* llp, size_t llpSize, const unsigned char* stga,
               size_t stgaSize);

}  // namespace bromlet::nd_detail
