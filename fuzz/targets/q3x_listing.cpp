// Version-3 exchange listings with their companion variable file, read as
// the version-3 import reads them into an empty collection of three
// variables (associated by label), every station stored. The input holds
// the companion, then the listing (fuzz::splitFiles).
// Seeds: a companion and listing as the version-3 export writes them, and
// one whose second station is dated before 1900.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "platform/textfile.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/listing_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const fuzz::ImportCase importCase(setHydrographicVariables);
  RCollection* c = importCase.collection();
  if (!c) return 0;
  const std::vector<std::string> files = fuzz::splitFiles(data, size, 2);
  fuzz::writeScratchFile("list.var", files[0]);
  const std::string listing = fuzz::writeScratchFile("list.q3x", files[1]);
  CollectionImport run(*c);
  std::string type;
  if (readQ3xVarFile(fuzz::scratchDir() + "list", run.state.sourceVariables.data(), run.state.sourceVariableCount,
                     type) != 0)
    return 0;
  RStation& work = fuzz::workStation();
  if (run.beginImport(&listing, &listing, 0, kImportQ3xListing) == 0) return 0;
  run.askImportOptions(kImportQ3xListing, 0);
  platform::LineReader in(listing);
  while (readQ3xStation(in, run, work) > 0 && run.storeImportedStation(work) == 0) {
  }
  run.finishImport(0);
  return 0;
}
