#pragma once
// netCDF-C makes its table of open files (65536 entries, half a megabyte)
// when a file opens while none is open, and frees it when the last one
// closes. A target that opens one file per input had the sanitizer map,
// clear and unmap that block for every input, most of the input's time. A
// file kept open for the whole run keeps the table: an empty classic file
// in memory, never read again.
#include <netcdf.h>
#include <netcdf_mem.h>

namespace qel::fuzz {

inline int keepNetCdfFileTable() {
  // "CDF" 1, no records, no dimensions, no attributes, no variables.
  static char emptyClassicFile[32] = {'C', 'D', 'F', 1};
  int ncid = -1;
  return nc_open_mem("kept-open.nc", NC_NOWRITE, sizeof emptyClassicFile, emptyClassicFile, &ncid) == NC_NOERR
             ? ncid
             : -1;
}

// Opened before the first input.
inline const int kKeptNetCdfFile = keepNetCdfFileTable();

}  // namespace qel::fuzz
