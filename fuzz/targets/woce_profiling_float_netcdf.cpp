// WOCE profiling-float profiles, one unpacked netCDF file as input, read as
// the profiling-float import reads each file of an archive; the profile is
// stored when read.
// Seeds: profiles made from CDL through ncgen, pressures with quality codes.
#include <cstdint>
#include <string>

#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/woce_import_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWoceInput(
      data, size, setHydrographicVariables, kImportWoceProfilingFloatFile,
      [](const std::string& path, CollectionImport& run, RStation& work) {
        if (readProfilingFloatNetCdf(path, run, work) == 1) run.storeImportedStation(work);
      },
      3);
  return 0;
}
