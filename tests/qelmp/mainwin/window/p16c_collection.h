#pragma once
// The public P16C bottle section imported into a new collection of the WHP
// bottle variables, as a user builds it before opening it.
#include <gtest/gtest.h>

#include <string>

#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

// A closed collection at base (without ".var") holding the stations of the
// WHP bottle file at path; the prompter answers the import's question.
inline void importP16CCollection(const std::string& tempDir, const std::string& base, const std::string& path,
                                 ScriptedPrompter& prompter) {
  HeadlessCollectionHost host(tempDir);
  RCollection imported(host);
  imported.setBasePath(base);
  imported.writable = 1;
  imported.type = "HYD";
  int count = 0;
  setWhpBottleVariables(imported.vars.data(), &count);
  imported.storedVarCount = imported.varCount = count;
  ASSERT_EQ(imported.writeVarFile(imported.basePath), 0);
  ASSERT_EQ(imported.openStationFiles("", 1), 0);
  prompter.answer("&Yes");  // go on with the WHP labels
  CollectionImport import(imported);
  RStation work;
  import.importWhpBottle(path, 0, work, kImportWhpBottleFile);
  imported.cruiseCount = imported.checkInventory(1);
  imported.close(true);
}

}  // namespace qel::test
