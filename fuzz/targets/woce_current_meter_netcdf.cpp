// WOCE current-meter records, one unpacked netCDF file as input, read as the
// current-meter import reads each archive's record, with time subsampling
// on odd sizes; the record is stored when read.
// Seeds: records made from CDL through ncgen: speeds, directions and
// components with missing values, the descriptive global attributes.
#include <cstdint>
#include <string>

#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/woce_import_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWoceInput(data, size, setCurrentMeterVariables, kImportWoceCurrentMeterFile,
                        [size](const std::string& path, CollectionImport& run, RStation& work) {
                          run.state.subsample = size % 2;
                          run.state.subsampleOffset = 0.5f;
                          std::string info;
                          if (readCurrentMeterNetCdf(path, info, run, work) == 1)
                            run.storeImportedStation(work);
                        });
  return 0;
}
