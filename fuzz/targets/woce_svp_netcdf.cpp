// WOCE surface drifter files, one unpacked netCDF file as input, read as the
// SVP import reads it: the whole file, then a station of every fourth record.
// Seeds: records of one and of two platforms made from CDL through ncgen.
#include <cstdint>

#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/woce_import_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWoceInput(data, size, setDrifterVariables, kImportWoceSvpFile,
                        fuzz::wholeFileReader(readSvpNetCdf, splitDrifterStations));
  return 0;
}
