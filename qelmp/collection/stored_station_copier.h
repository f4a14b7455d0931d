#pragma once
// Stations of a collection copied into a rebuilt collection as they are
// stored (Sort and Condense): the station files in memory, each
// station's header record, value counts made anew, put into a run of
// records, and its block noted where it lies in the mapping; a run goes to
// the rebuilt files in one large sequential write of each, the blocks
// gathered by the system straight from that memory. A station that needs
// more than a copy (damaged, a variable without values to drop) or files
// in the other byte order go the way of readStation and writeStation, with
// the same results and reports.
#include <sys/uio.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/mapped_file.h"
#include "qelmp/collection/ordered_station_reader.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_write_result.h"

namespace qel {

class RCollection;
class RStation;

class StoredStationCopier {
 public:
  // source: the collection's committed station files (no change open);
  // target: the rebuilt collection, its change open for appending.
  StoredStationCopier(RCollection& source, RCollection& target);
  ~StoredStationCopier();
  StoredStationCopier(const StoredStationCopier&) = delete;
  StoredStationCopier& operator=(const StoredStationCopier&) = delete;

  // Whether the files could be mapped and are in the host's byte order;
  // without, a caller reads the stations with an OrderedStationReader.
  bool mapped() const { return hob_.data() != nullptr && dob_.data() != nullptr; }
  // The source's header file in memory; empty when not mapped().
  std::span<const unsigned char> headerFile() const {
    return mapped() ? std::span<const unsigned char>(hob_.data(), hob_.size()) : std::span<const unsigned char>();
  }
  // Station s appended as target.writeStation(0, &work, 0) appends what
  // source.readStation(s.number, &work, 0) gives; work then holds its
  // header and counts as stored. It may wait in the run until the next
  // copy, or flush(), writes the run.
  struct Result {
    int read = 0;                                  // readStation's code: 3 or 5 with the damage reported
    StationWriteResult written = kStationWritten;  // when read is 0
    int number = 0;                                // in the target, when written
  };
  Result copy(const StoredStation& s, RStation& work);
  // The stations waiting in the run appended; false when that failed.
  bool flush();
  // Asks the memory for the stored records of s, a station copied soon: the
  // stations come in the new order, scattered over the files, and waiting
  // for each one's memory costs more than the copy.
  void prefetch(const StoredStation& s) const;

 private:
  // Through a station object, as readStation and writeStation do it.
  Result copyThroughStation(const StoredStation& s, RStation& work);
  // The checked station of header h, counts and stored block into the run.
  Result addToRun(StationHeader& h, const int16_t* counts, const unsigned char* block);

  RCollection& source_;
  RCollection& target_;
  platform::MappedFile hob_;
  platform::MappedFile dob_;
  // The run: stations copied, not yet written; their blocks in the mapping,
  // those that follow one another there as one piece.
  std::vector<unsigned char> records_;
  std::vector<iovec> blocks_;
  size_t runBytes_ = 0;
  int runStations_ = 0;
};

}  // namespace qel
