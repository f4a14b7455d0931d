// NODC SD2 station files, read as the SD2 import reads them (see
// fuzz/support/nodc_case.h).
// Seed: a small file written from the documented record layout
// (sd2_two_stations.sd2).
#include <cstdint>

#include "fuzz/support/nodc_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importNodcInput(data, size, {kImportSd2File, setHydrographicVariables, readSd2Station, true});
  return 0;
}
