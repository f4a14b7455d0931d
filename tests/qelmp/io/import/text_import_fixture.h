#pragma once
// Set-up of the spreadsheet and listing import tests: a source collection
// with three stations that the exports write, and a target collection with
// the same variables that the imports fill.
#include <string>
#include <vector>

#include "qelmp/collection/rcollection.h"
#include "tests/qelmp/io/import/import_fixture.h"

namespace qel::test {

class TextImportTest : public ImportTest {
 public:
  // The variables of both collections.
  static const std::vector<std::string> kLabels;

 protected:
  TextImportTest();
  ~TextImportTest() override;

  // The source collection written by the spreadsheet export (batch mode).
  std::string exportedSpreadsheet();
  // ... and by the version-4 listing export (every variable chosen).
  std::string exportedQ4x();
  // ... and by the version-3 listing export, with its companion beside it.
  std::string exportedQ3x();

  RCollection source{*host, host->currentStation()};
};

}  // namespace qel::test
