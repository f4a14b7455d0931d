#pragma once
// One input of a WOCE reader's target: written as the file the import reads
// (an unpacked netCDF file, a float text file) and read as that import
// reads it, into the kept empty collection of the import's default
// variables (see import_collection.h), with the stations stored as the
// import stores them.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"

namespace qel::fuzz {

// read(path, run, station) reads the file and stores what it read;
// sourceCount limits the source variables as the import does (0: all).
template <class Read>
void importWoceInput(const uint8_t* data, size_t size, void (*variables)(VariableDef*, int*), int menuId, Read&& read,
                     int sourceCount = 0) {
  const ImportCase importCase(variables);
  RCollection* c = importCase.collection();
  if (!c) return;
  const std::string input = writeScratchFile("in.dat", std::string_view(reinterpret_cast<const char*>(data), size));
  CollectionImport run(*c);
  run.useWoceSources(variables, 0, sourceCount);
  run.assocWhpVariables();
  run.beginImport(&input, &input, 0, menuId);
  read(input, run, workStation());
  run.finishImport(0);
}

// The read of importWoceInput for the readers that take a whole file into
// records and then store a station of each (or of some) of them.
template <class Records>
auto wholeFileReader(void (*read)(const std::string&, const std::string&, Records&),
                     int (*storeStations)(const Records&, CollectionImport&, RStation&)) {
  return [read, storeStations](const std::string& path, CollectionImport& run, RStation& work) {
    Records records;
    read(path, path, records);
    storeStations(records, run, work);
  };
}

}  // namespace qel::fuzz
