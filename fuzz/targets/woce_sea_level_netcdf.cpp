// WOCE sea-level gauge records, one netCDF file as input, read as the
// fast-delivery import (even sizes) or the delayed-mode import (odd sizes)
// reads it; the reader stores its stations itself.
// Seeds: hourly records of both kinds made from CDL through ncgen, with
// missing values and quality codes.
#include <cstdint>

#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/woce_import_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const bool delayed = size % 2 == 1;
  fuzz::importWoceInput(data, size, setSeaLevelVariables,
                        delayed ? kImportWoceSeaLevelDelayedFile : kImportWoceSeaLevelFastFile,
                        delayed ? readSeaLevelDelayedNetCdf : readSeaLevelFastNetCdf);
  return 0;
}
