/*
 * Sets up and tears down what an import test works on, and offers helpers to write inputs and read
 * stations back. The constructor installs the scripted answers before it makes the collection and
 * the run on it, and the destructor takes them down in reverse. Collection variables count from 1
 * throughout.
 */
#include "tests/qelmp/io/import/import_fixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/variable_def.h"
#include "tests/support/missing_value.h"

namespace qel::test {

int AnsweringQuestions::identify(RCollection&, const std::string& caption, const std::string& key, int& variable) {
  // Noted before the lookup, so questions without an answer are listed too; those return 0 and
  // leave variable untouched.
  asked.push_back(caption + "|" + key);
  const auto it = answers.find(key);
  if (it == answers.end()) return 0;
  variable = it->second;
  return 1;
}

ImportTest::ImportTest() {
  setVariableQuestions(&questions);
  collection = std::make_unique<RCollection>(*host, host->currentStation());
  run = std::make_unique<CollectionImport>(*collection);
}

ImportTest::~ImportTest() {
  // The run was built on the collection, so it goes first. The questions are unhooked last, while
  // that member still exists.
  run.reset();
  if (collection) collection->close(true);
  setVariableQuestions(nullptr);
}

void ImportTest::create(const std::vector<std::string>& labels) { CollectionTest::create(*collection, "coll", labels); }

void ImportTest::createWhpBottleCollection() {
  VariableDef vars[kVariableSlots] = {};
  int count = 0;
  setWhpBottleVariables(vars, &count);
  std::vector<std::string> labels;
  for (int v = 1; v <= count; ++v) labels.push_back(vars[v].label);
  create(labels);
}

RStation ImportTest::stored(int n) {
  RStation st;
  EXPECT_EQ(collection->readStation(n, &st, 0), 0) << "station " << n;
  return st;
}

std::string ImportTest::file(const std::string& name, const std::string& text) {
  const std::string path = dir.path() + "/" + name;
  // Binary mode keeps line ends as given. The temporary stream closes with this statement, so the
  // file is complete when its path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<std::string> stagingLeft(const std::string& temporaryDirectory) {
  std::vector<std::string> left;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(temporaryDirectory, ec))
    if (e.path().filename().string().rfind("import", 0) == 0) left.push_back(e.path().filename().string());
  return left;
}

float valueOf(const RStation& st, int v, int i) { return st.getValue(v, i, kMiss); }
uint8_t flagOf(const RStation& st, int v, int i) { return st.getFlag(v, i); }

}  // namespace qel::test

namespace qel::test {

void fillStationOn(RStation& st, const char* cruise, const char* label, float lon, float lat, int day,
                   const std::vector<std::vector<float>>& columns, const std::vector<std::vector<uint8_t>>& flags) {
  fillStation(st, cruise, label, "B", lon, lat, columns, flags);
  st.header.day = static_cast<int16_t>(day);
}

}  // namespace qel::test
