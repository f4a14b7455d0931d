#pragma once
// The public P16C bottle section imported into a new collection of the WHP
// bottle variables, as a user builds it before opening it.
#include <gtest/gtest.h>

#include <string>

#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {

// The public P16C bottle section, below the shared data folder.
inline constexpr char kP16CFile[] = "whp-bottle/p16c_31WTTUNES_3_example_hy1.csv";

// A new collection of the WHP bottle variables at base (without ".var"),
// its files created and open, as File > New makes it.
inline void createWhpBottleCollection(RCollection& c, const std::string& base) {
  c.paths.setBasePath(base);
  c.writable = 1;
  c.type = "HYD";
  int count = 0;
  setWhpBottleVariables(writableVariables(c).vars.data(), &count);
  writableVariables(c).storedVarCount = writableVariables(c).varCount = count;
  ASSERT_EQ(c.writeVarFile(c.paths.basePath), 0);
  ASSERT_EQ(c.openStationFiles("", 1), 0);
}

// That collection closed, without stations.
inline void makeEmptyWhpBottleCollection(const std::string& tempDir, const std::string& base) {
  HeadlessCollectionHost host(tempDir);
  RCollection c(host, host.currentStation());
  createWhpBottleCollection(c, base);
  c.close(true);
}

// A closed collection at base (without ".var") holding the stations of the
// WHP bottle file at path; the prompter answers the import's question.
inline void importP16CCollection(const std::string& tempDir, const std::string& base, const std::string& path,
                                 ScriptedPrompter& prompter) {
  HeadlessCollectionHost host(tempDir);
  RCollection imported(host, host.currentStation());
  createWhpBottleCollection(imported, base);
  prompter.answer("&Yes");  // go on with the WHP labels
  CollectionImport import(imported);
  RStation work;
  import.importWhpBottle(path, 0, work, cmd::ImportWhpBottleFile);
  imported.cruiseCount = imported.checkInventory(1);
  imported.close(true);
}

}  // namespace qel::test
