#pragma once
// What a collection keeps while a change to its station files is open (see
// collection_journal.h for the files' side): the numbering of the stations
// as changed, where new data and new header records have gone, the patches
// that wait for the commit and the first failure.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/file_steps.h"
#include "qelmp/collection/pending_stations.h"
#include "qelmp/collection/station_patches.h"

namespace qel {

struct StationChange {
  explicit StationChange(int committedCount) : stations(committedCount) {}

  PendingStations stations;
  // false for files that no reader knows yet (a collection being built):
  // no journal, nothing to undo.
  bool journaled = true;
  // Something was written (after the begun journal, when journaled).
  bool touched = false;
  bool failed = false;
  FileFailure failure;

  // The station files' sizes before the change, and the end of the data
  // of the last committed station: new data go behind it, never over data
  // that the committed stations use.
  int64_t hobSizeBefore = -1;
  int64_t dobSizeBefore = -1;
  int64_t committedDataEnd = 0;
  // The end of the data of the last station as changed.
  int64_t dataEnd = 0;

  // Base of the change's own files beside the collection (".<name>.rebuild...").
  std::string rebuilt;
  // Writers of the header records in the slots and of new data blocks,
  // apart from the collection's readers so that reading never flushes them.
  BinaryFile slotWriter;
  BinaryFile dataWriter;
  // The stations and values the change expects to append (expectAppends).
  int expectedStations = 0;
  int64_t expectedValues = 0;
  bool slotsUnread = false;  // written since the reader last dropped its buffer
  bool dataUnread = false;
  // Blocks of committed stations rewritten in place wait in the patch file
  // (data offset -> position there); so do their header records, in memory
  // until the commit (committed station number -> record).
  PatchFile patches;
  std::unordered_map<int64_t, int64_t> dataPatches;
  std::map<int, std::vector<unsigned char>> headerPatches;

  std::vector<CRUISEINFO> cruisesBefore;
};

}  // namespace qel
