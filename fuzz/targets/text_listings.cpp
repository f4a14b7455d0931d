// Spreadsheets and version-4 exchange listings, read as the imports read
// them into an empty collection of three variables: the input as a
// spreadsheet (layout from its first line, header association accepted as
// the labels give it, every station stored), then as a listing.
// Seeds: sheet.txt and list.q4x are the layout the spreadsheet and listing
// exports write for a small collection (three stations, missing values,
// flags), written out as those exports write them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/spreadsheet_settings.h"

namespace {

void setListingVariables(qel::VariableDef* vars, int* count) {
  const char* labels[] = {"Depth [m]", "Temperature [\260C]", "Salinity [psu]"};
  for (int v = 1; v <= 3; ++v) qel::setVariableLabel(vars[v], labels[v - 1], 8, 2);
  *count = 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  const fuzz::ImportCase importCase(setListingVariables);
  RCollection* c = importCase.collection();
  if (!c) return 0;
  const std::string input =
      fuzz::writeScratchFile("in.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  run.headerAssociationDialog = [](const std::vector<std::string>&, SpreadsheetImportSettings&) { return 1; };
  RStation& work = fuzz::workStation();
  run.importSpreadsheet(input, 0, 1, work);
  run.importQ4xListing(input, 0, work);
  return 0;
}
