#pragma once
// Stations of a collection copied into a rebuilt collection as they are
// stored (Sort and Condense): each station's header record and block taken
// from the batches of an OrderedStationReader, value counts made anew, the
// record put into a run of records and the block noted where it lies in the
// batch; a run goes to the rebuilt files in one large sequential write of
// each, the blocks gathered by the system straight from the batch's
// memory, so that the memory held stays that of one batch however large
// the collection (blocks the reader takes from a mapping of a large data
// file are copied into the run first). A station that needs more than a
// copy (damaged, a variable without values to drop) goes the way of
// readStation and writeStation, with the same results and reports.
#include <sys/uio.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "qelmp/collection/ordered_station_reader.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_write_result.h"

namespace qel {

class RCollection;
class RStation;

class StoredStationCopier {
 public:
  // source: the collection's committed station files (no change open);
  // target: the rebuilt collection, its change open for appending;
  // stations: the source's stations in their new order.
  StoredStationCopier(RCollection& source, RCollection& target, OrderedStationReader& stations);
  ~StoredStationCopier();
  StoredStationCopier(const StoredStationCopier&) = delete;
  StoredStationCopier& operator=(const StoredStationCopier&) = delete;

  // Whether the source's files are in the host's byte order, as a copy
  // needs them; without, a caller reads the stations (stations.next) and
  // writes them.
  static bool copies(const RCollection& source);
  // The next station of the order appended as target.writeStation(0, &work,
  // 0) appends what source.readStation(number, &work, 0) gives; work then
  // holds its header and counts as stored. It may wait in the run until the
  // next copy, or flush(), writes the run.
  struct Result {
    int read = 0;                                  // readStation's code: 3 or 5 with the damage reported
    StationWriteResult written = kStationWritten;  // when read is 0
    int number = 0;                                // in the target, when written
  };
  Result copyNext(RStation& work);
  // The stations waiting in the run appended; false when that failed.
  bool flush();

 private:
  // Through a station object, as readStation and writeStation do it.
  Result copyThroughStation(const StoredStation& s, RStation& work);
  // The checked station of header h, counts and stored block into the run.
  Result addToRun(StationHeader& h, const int16_t* counts, const unsigned char* block);

  RCollection& source_;
  RCollection& target_;
  OrderedStationReader& stations_;
  const int deepestColumn_;  // the target's, looked up once: its variables stay
  // The run: stations copied, not yet written; their blocks where the
  // reader holds them, or in copiedBlocks_, those that follow one another as
  // one piece.
  std::vector<unsigned char> records_;
  std::vector<iovec> blocks_;
  std::unique_ptr<unsigned char[]> copiedBlocks_;  // null: the blocks are written from where they lie
  size_t runBytes_ = 0;
  int runStations_ = 0;
};

}  // namespace qel
