#include "qelmp/io/import/file_importer.h"

#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/listing_readers.h"

namespace qel {

int FileImporter::readQ4xHeader(const std::string& path, VariableDef* vars, int& count, std::string& type) {
  platform::LineReader in(path);
  if (!in.good()) return 1;
  return qel::readQ4xHeader(in, vars, count, type);
}

int FileImporter::readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type) {
  return qel::readQ3xVarFile(basePath, vars, count, type);
}

int FileImporter::prepareSpreadsheetImport(RCollection& collection, const std::string& path, int interactive) {
  return runFor_(collection).prepareSpreadsheetImport(path, interactive);
}

void FileImporter::importQ4xListing(RCollection& collection, const std::string& path, int interactive,
                                    RStation& work) {
  runFor_(collection).importQ4xListing(path, interactive, work);
}

void FileImporter::importSpreadsheet(RCollection& collection, const std::string& path, int interactive, int prepare,
                                     RStation& work) {
  runFor_(collection).importSpreadsheet(path, interactive, prepare, work);
}

}  // namespace qel
