// JOA spreadsheets, read as the JOA import reads them into an empty
// collection whose labels are those of the seed's variables (associated by
// label without a dialog), every station stored.
// Seeds: ab12.jos, two stations with a missing value and flag columns, and
// one whose second station starts with an impossible date.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"

namespace {

void setJoaVariables(qel::VariableDef* vars, int* count) {
  const char* labels[] = {"PRES", "TEMP", "SALT"};
  for (int v = 1; v <= 3; ++v) qel::setVariableLabel(vars[v], labels[v - 1], 8, 2);
  *count = 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const fuzz::ImportCase importCase(setJoaVariables);
  RCollection* c = importCase.collection();
  if (!c) return 0;
  const std::string input =
      fuzz::writeScratchFile("in.jos", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  RStation& work = fuzz::workStation();
  run.importJoaSpreadsheet(input, 0, work, kImportJoaSpreadsheet);
  return 0;
}
