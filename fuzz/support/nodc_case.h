#pragma once
// One input of a NODC format target: read as the domain imports read it,
// into the kept empty collection of the World Ocean Database variables,
// every station read stored. The SD2 and WOD targets read it again when
// that stored stations, so that each of them is found there already (the
// question about it and its replacement): this covers the import into a
// collection holding stations for every import target. The WOA94 target,
// whose stations are the largest, reads once.
//
// A target per format: reading every input as all three formats took three
// import runs of every input, where mostly one of them could read anything.
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"

namespace qel::fuzz {

struct NodcFormat {
  int menuId;
  void (*setSources)(VariableDef*, int*);
  int (*read)(std::FILE*, CollectionImport&, RStation&);
  bool readAgain;
};

inline void importNodcInput(const uint8_t* data, size_t size, const NodcFormat& format) {
  const ImportCase importCase(setWodDefaultVariables);
  RCollection* c = importCase.collection();
  if (!c) return;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The run names the file and takes its size; the reader takes the bytes
  // from memory.
  const std::string input = writeScratchFile("in.dat", bytes);
  CollectionImport run(*c);
  RStation& work = workStation();
  auto readOnce = [&] {
    format.setSources(run.state.sourceVariables.data(), &run.state.sourceVariableCount);
    run.assocWhpVariables();
    if (run.beginImport(&input, &input, 0, format.menuId) == 0) return;
    if (std::FILE* in = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r")) {
      while (format.read(in, run, work) > 0)
        if (run.storeImportedStation(work, 10, 50000) != 0) break;
      std::fclose(in);
    }
    run.finishImport(0);
  };
  readOnce();
  if (format.readAgain && c->stationCount > 0) readOnce();
}

}  // namespace qel::fuzz
