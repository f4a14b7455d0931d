#pragma once
// The import code that opening and creating a collection call: listing
// headers, spreadsheet preparation and the spreadsheet and listing imports,
// run with the import state of the collection's run.
#include <functional>

#include "qelmp/collection/collection_importer.h"

namespace qel {

class CollectionImport;

class FileImporter : public CollectionImporter {
 public:
  // runFor gives the import run of a collection (made at its first use).
  explicit FileImporter(std::function<CollectionImport&(RCollection&)> runFor) : runFor_(std::move(runFor)) {}

  int readQ4xHeader(const std::string& path, VariableDef* vars, int& count, std::string& type) override;
  int readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type) override;
  int prepareSpreadsheetImport(RCollection& collection, const std::string& path, int interactive) override;
  void importQ4xListing(RCollection& collection, const std::string& path, int interactive, RStation& work) override;
  void importSpreadsheet(RCollection& collection, const std::string& path, int interactive, int prepare,
                         RStation& work) override;

 private:
  std::function<CollectionImport&(RCollection&)> runFor_;
};

}  // namespace qel
