/*
 * Carries out import requests for a collection by handing them to a CollectionImport. runFor picks
 * the program's lasting run when the request concerns that run's collection, and otherwise creates
 * one for the call. The listing and spreadsheet imports do nothing when the collection takes no
 * stations; the two header readers need no run.
 */
#include "qelmp/io/import/file_importer.h"

#include <string>

#include "platform/textfile.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/listing_readers.h"

namespace qel {

CollectionImport& FileImporter::runFor(RCollection& collection, std::unique_ptr<CollectionImport>& own) {
  CollectionImport& main = mainRun_();
  if (&main.collection() == &collection) return main;
  // The caller's pointer owns the new run, so the returned reference is valid only as long as that
  // pointer holds it.
  own = std::make_unique<CollectionImport>(collection);
  if (configure_) configure_(*own);
  return *own;
}

int FileImporter::readQ4xHeader(const std::string& path, VariableDef* vars, int& count, std::string& type) {
  platform::LineReader in(path);
  if (!in.good()) return 1;
  return qel::readQ4xHeader(in, path, vars, count, type);
}

int FileImporter::readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type) {
  return qel::readQ3xVarFile(basePath, vars, count, type);
}

int FileImporter::prepareSpreadsheetImport(RCollection& collection, const std::string& path, int interactive) {
  std::unique_ptr<CollectionImport> own;
  return runFor(collection, own).prepareSpreadsheetImport(path, interactive);
}

void FileImporter::importQ4xListing(RCollection& collection, const std::string& path, int interactive,
                                    RStation& work, bool summarize) {
  std::unique_ptr<CollectionImport> own;
  CollectionImport& run = runFor(collection, own);
  if (!run.collectionTakesStations()) return;
  run.summaryAtEnd = summarize;
  run.importQ4xListing(path, interactive, work);
  // The main run outlives this call: left set, the flag would make its later imports show a
  // summary too.
  run.summaryAtEnd = false;
}

void FileImporter::importSpreadsheet(RCollection& collection, const std::string& path, int interactive, int prepare,
                                     RStation& work, bool summarize) {
  std::unique_ptr<CollectionImport> own;
  CollectionImport& run = runFor(collection, own);
  if (!run.collectionTakesStations()) return;
  run.summaryAtEnd = summarize;
  run.importSpreadsheet(path, interactive, prepare, work);
  run.summaryAtEnd = false;
}

}  // namespace qel
