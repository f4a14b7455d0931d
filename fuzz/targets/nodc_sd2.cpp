// NODC SD2 station files, read as the SD2 import reads them (see
// fuzz/support/nodc_case.h).
// Seed: a small file written from the documented record layout
// (sd2_two_stations.sd2).
#include "fuzz/support/nodc_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::fuzz::importNodcInput(data, size, {qel::kImportSd2File, qel::setHydrographicVariables, qel::readSd2Station});
  return 0;
}
