#pragma once
// The collection the import targets store into: new, empty and writable in
// the scratch directory, with the variables of one default set.
#include <filesystem>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"

namespace qel::fuzz {

// true when the collection's files are open for storing.
inline bool openImportCollection(RCollection& c, void (*setVariables)(VariableDef*, int*)) {
  c.setBasePath(scratchDir() + "coll");
  c.type = "HYD";
  int count = 0;
  setVariables(c.vars.data(), &count);
  c.storedVarCount = c.varCount = count;
  c.writable = 1;
  return c.writeVarFile(c.basePath) == 0 && c.openStationFiles("", 1) == 0;
}

// The temporary directory the import host works in.
inline std::string importTemporaryDirectory() {
  std::filesystem::create_directory(scratchDir() + "tmp");
  return scratchDir() + "tmp";
}

}  // namespace qel::fuzz
