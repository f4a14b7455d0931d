// World Ocean Atlas 1994 station files, read as the WOA94 import reads them
// (see fuzz/support/nodc_case.h).
// Seed: a small file written from the documented record layout
// (woa94_observed_standard.ol).
#include <cstdint>

#include "fuzz/support/nodc_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importNodcInput(data, size, {kImportWoa94File, setHydrographicVariables, readWoa94Station, false});
  return 0;
}
