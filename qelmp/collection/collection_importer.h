#pragma once
// What opening and creating a collection call of the import code: the
// readers of listing headers and old collection descriptions, and the
// spreadsheet and listing imports. The import subsystem implements it; a
// collection without an importer says that such files cannot be read yet.
#include <string>

namespace qel {

// prepareSpreadsheetImport's result when the user cancelled.
inline constexpr int kSpreadsheetSetUpCancelled = -1;

class RCollection;
class RStation;
struct VariableDef;

class CollectionImporter {
 public:
  virtual ~CollectionImporter() = default;

  // Header of a version-4 listing into vars[1..count] and its type; 0 when read.
  virtual int readQ4xHeader(const std::string& path, VariableDef* vars, int& count, std::string& type) = 0;
  // A version-3 collection description (basePath + ".var"); 0 when read,
  // 1 when the file is not of that form.
  virtual int readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type) = 0;
  // Interactive set-up of a spreadsheet import; leaves the column variables
  // in the collection's variable list when it is not open. The number of
  // columns to import; 0 when the file cannot be used (told),
  // kSpreadsheetSetUpCancelled when the user cancelled a dialog of it.
  virtual int prepareSpreadsheetImport(RCollection& collection, const std::string& path, int interactive) = 0;
  // summarize: the run ends with its summary even when not interactive.
  virtual void importQ4xListing(RCollection& collection, const std::string& path, int interactive, RStation& work,
                                bool summarize) = 0;
  virtual void importSpreadsheet(RCollection& collection, const std::string& path, int interactive, int prepare,
                                 RStation& work, bool summarize) = 0;
};

}  // namespace qel
