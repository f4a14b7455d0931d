// WOCE upper-ocean thermal profiles, one netCDF file as input, read as the
// upper-ocean thermal import reads each file of an archive into an empty
// hydrographic collection; the profile is stored when read.
// Seeds: profiles made from CDL through ncgen: depths in metres with
// quality codes and missing values, pressures with a date as text.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/netcdf_file_table.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const fuzz::ImportCase importCase(setHydrographicVariables);
  RCollection* c = importCase.collection();
  if (!c) return 0;
  const std::string input =
      fuzz::writeScratchFile("in.nc", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  RStation& work = fuzz::workStation();
  run.useWoceSources(setHydrographicVariables, 0, 3);
  run.assocWhpVariables();
  run.state.subsample = size % 2;
  run.state.subsampleOffset = 1.0f;
  run.state.subsampleFactor = 0.0025f;
  run.beginImport(nullptr, &input, 0, kImportWoceUotFile);
  if (readUotNetCdf(input, run, work, "data/uot/p01") == 1) run.storeImportedStation(work);
  run.finishImport(0);
  return 0;
}
