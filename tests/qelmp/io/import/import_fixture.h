#pragma once
// Set-up of the import tests (on that of the collection tests): a
// collection made with given variables, identification answers, the import
// run, and reading back what was stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {

// Answers the identification questions by role ("Salinity [psu]" -> 3).
class AnsweringQuestions : public VariableQuestions {
 public:
  int identify(RCollection&, const std::string& caption, const std::string& key, int& variable) override;
  int chooseVariable(RCollection& c, const std::string& caption, const std::string& key, int& variable) override {
    return identify(c, caption, key, variable);
  }
  std::map<std::string, int> answers;
  std::vector<std::string> asked;
};

class ImportTest : public CollectionTest {
 protected:
  ImportTest();
  ~ImportTest() override;

  // A new, open, writable collection with these stored variables.
  void create(const std::vector<std::string>& labels);
  // The collection with the 39 WHP bottle variables.
  void createWhpBottleCollection();
  // Station n as stored (header and values).
  RStation stored(int n);
  // Writes a text file in the scratch directory; returns its path.
  std::string file(const std::string& name, const std::string& text);
  // Whether a message box of this caption was shown.
  bool prompted(const std::string& caption) const { return prompts.captionCount(caption) > 0; }

  AnsweringQuestions questions;
  std::unique_ptr<RCollection> collection;
  std::unique_ptr<CollectionImport> run;
  RStation work;
};

// What staged imports left in the temporary directory: the names of its
// entries that begin with "import".
std::vector<std::string> stagingLeft(const std::string& temporaryDirectory);

// The value of variable v at sample i of a station read back.
float valueOf(const RStation& st, int v, int i);
uint8_t flagOf(const RStation& st, int v, int i);

}  // namespace qel::test

namespace qel::test {

// A bottle station of 1998-07-<day> (fillStation of the collection tests).
void fillStationOn(RStation& st, const char* cruise, const char* label, float lon, float lat, int day,
                   const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags = {});

}  // namespace qel::test
