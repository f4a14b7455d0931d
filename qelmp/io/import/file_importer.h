#pragma once
// The import code that opening and creating a collection call: listing
// headers, spreadsheet preparation and the spreadsheet and listing imports,
// run with the import state of the collection's run.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "qelmp/collection/collection_importer.h"

namespace qel {

class CollectionImport;

class FileImporter : public CollectionImporter {
 public:
  // mainRun gives the import run of the program's collection (made at its
  // first use); configure installs the dialogs in the run of another
  // collection (one being created), which lasts for one call.
  FileImporter(std::function<CollectionImport&()> mainRun, std::function<void(CollectionImport&)> configure)
      : mainRun_(std::move(mainRun)), configure_(std::move(configure)) {}

  int readQ4xHeader(const std::string& path, VariableDef* vars, int& count, std::string& type) override;
  int readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type) override;
  int prepareSpreadsheetImport(RCollection& collection, const std::string& path, int interactive) override;
  void importQ4xListing(RCollection& collection, const std::string& path, int interactive, RStation& work,
                        bool summarize) override;
  void importSpreadsheet(RCollection& collection, const std::string& path, int interactive, int prepare,
                         RStation& work, bool summarize) override;

 private:
  // The run of the collection: the program's, or one made for this call.
  CollectionImport& runFor(RCollection& collection, std::unique_ptr<CollectionImport>& own);

  std::function<CollectionImport&()> mainRun_;
  std::function<void(CollectionImport&)> configure_;
};

}  // namespace qel
