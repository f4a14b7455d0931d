// WOCE shipboard ADCP files, one netCDF file as input, read as the ADCP
// import reads it: the whole file, then a station per profile.
// Seeds: profiles on depth bins made from CDL through ncgen, with fill values.
#include <cstdint>

#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/woce_import_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWoceInput(data, size, setAdcpVariables, kImportWoceAdcpFile,
                        fuzz::wholeFileReader(readAdcpNetCdf, splitAdcpStations));
  return 0;
}
