// WOCE subsurface-float text files, read as the float import reads them into
// an empty collection of the float variables: every line a stored station,
// with time subsampling on odd sizes.
// Seeds: lines written for this target in the fixed columns of the format.
#include <cstdint>
#include <string>

#include "fuzz/support/woce_import_case.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/woce_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::importWoceInput(
      data, size, setDrifterVariables, kImportWoceSubsurfaceFloatFile,
      [size](const std::string& path, CollectionImport& run, RStation& work) {
        run.state.subsample = size % 2;
        run.state.subsampleOffset = 0.5f;
        readFloatTextStation(path, run, work);
      },
      7);
  return 0;
}
