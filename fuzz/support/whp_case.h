#pragma once
// One input of a WHP exchange target: the kept empty collection of the WHP
// bottle variables, the input in the scratch file "in.csv", read by
// read(run, path, work) as one import run. Read once: the SD2 and WOD
// targets import into a collection that already holds stations.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"

namespace qel::fuzz {

template <class Read>
void importWhpInput(const uint8_t* data, size_t size, Read&& read) {
  const ImportCase importCase(setWhpBottleVariables);
  RCollection* c = importCase.collection();
  if (!c) return;
  const std::string input = writeScratchFile("in.csv", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  RStation& work = workStation();
  read(run, input, work);
}

}  // namespace qel::fuzz
