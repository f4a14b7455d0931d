// World Ocean Atlas 1994 station files, read as the WOA94 import reads them
// (see fuzz/support/nodc_case.h).
// Seed: a small file written from the documented record layout
// (woa94_observed_standard.ol).
#include "fuzz/support/nodc_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::fuzz::importNodcInput(data, size, {qel::kImportWoa94File, qel::setHydrographicVariables, qel::readWoa94Station});
  return 0;
}
