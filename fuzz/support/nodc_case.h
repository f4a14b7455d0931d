#pragma once
// One input of a NODC format target: read as the domain imports read it,
// into the kept empty collection of the World Ocean Database variables,
// every station read stored. The SD2 and WOD targets read it again when
// that stored stations, into the collection holding them, and may abort
// that run and undo it: the undo then takes the appended stations from
// behind committed ones. The WOA94 target, whose stations are the largest,
// reads once.
//
// A target per format: reading every input as all three formats took three
// import runs of every input, where mostly one of them could read anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/import_collection.h"
#include "fuzz/support/work_station.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/nodc_readers.h"

namespace qel::fuzz {

struct NodcFormat {
  int menuId;
  void (*setSources)(VariableDef*, int*);
  int (*read)(std::FILE*, CollectionImport&, RStation&);
  bool readAgain;
};

namespace detail {

inline bool sameStation(RCollection& c, int n, const StationHeader& expected) {
  StationHeader h;
  return c.stationCount == n && c.readStationHeader(n, &h, nullptr) == 0 && h.dataOffset == expected.dataOffset &&
         h.valueCount == expected.valueCount && std::strcmp(h.cruise, expected.cruise) == 0 &&
         std::strcmp(h.station, expected.station) == 0;
}

}  // namespace detail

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
  // Escape is pressed once the run has stored that many stations (0: never).
  auto readOnce = [&](int escapeAfter) {
    format.setSources(run.state.sourceVariables.data(), &run.state.sourceVariableCount);
    run.assocWhpVariables();
    if (run.beginImport(&input, &input, 0, format.menuId) == 0) return;
    if (std::FILE* in = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r")) {
      while (format.read(in, run, work) > 0) {
        if (run.storeImportedStation(work) != 0) break;
        if (escapeAfter > 0 && run.state.stationsStored == escapeAfter) c->host().runStatus().setAbortFlag(true);
      }
      std::fclose(in);
    }
    run.finishImport(0);
  };
  readOnce(0);
  if (!format.readAgain || c->stationCount == 0) return;
  // Into the collection holding the stations just read. The input's last
  // byte picks when Escape is pressed, if at all: the user confirms the
  // abort and undoes the run from its summary.
  const int committed = c->stationCount;
  StationHeader last;
  const bool lastRead = c->readStationHeader(committed, &last, nullptr) == 0;
  const int escapeAfter = size > 0 ? data[size - 1] % 4 : 0;
  if (escapeAfter == 0) {
    readOnce(0);
  } else {
    const PressedButtons abortAndUndo({"&Yes", "&Undo"});
    readOnce(escapeAfter);
  }
  // A run that stored nothing in the end, undone or failed, leaves the
  // committed stations as they were.
  if (run.state.stationsStored == 0 && lastRead && !detail::sameStation(*c, committed, last)) std::abort();
}

}  // namespace qel::fuzz
