// World Ocean Database records of the WOD98 and WOD01 editions, read as the
// WOD import reads them (see fuzz/support/nodc_case.h).
// Seeds: small files written from the documented record layouts
// (wod98_cast.wod, wod01_cast.wod); wod98_two_casts.wod holds the first
// cast twice: Escape comes in its second run after two stations, which
// are undone.
#include <cstdint>

#include "fuzz/support/nodc_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importNodcInput(data, size, {kImportWodFile, setWodDefaultVariables, readWodStation, true});
  return 0;
}
