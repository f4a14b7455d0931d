#pragma once
// Station headers read in station order for a pass over the whole
// collection: the header file is read in blocks of many records, not one
// read per station, and a record stored in the host's byte order and the
// usual date order is decoded in place by one copy, without a call per
// record, its value counts checked four at a time. Collections without
// station files of their own (netCDF emulation) and blocks that cannot be
// read fall back to readStationHeader.
#include <cstdint>
#include <cstring>
#include <memory>

#include "bromlet/byteorder.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_record_fault.h"
#include "qelmp/collection/value_count_lanes.h"

namespace qel {

class RCollection;

class StationHeaderScan {
 public:
  explicit StationHeaderScan(RCollection& collection);

  // Station n's header and value counts (counts: may be null), as
  // RCollection::readStationHeader gives them; fastest for n = 1, 2, 3 ...
  int read(int n, StationHeader& header, int16_t* counts) {
    // One comparison: a station before the block wraps to a large offset.
    const auto at = static_cast<unsigned>(n - first_);
    if (at >= plainCount_) return readElsewhere(n, header, counts);
    const unsigned char* record = block_ + size_t{at} * recordSize_;
    std::memcpy(&header, record, sizeof header);
    // A damaged record must not leave a text without its terminator.
    header.cruise[20] = header.station[20] = header.type[1] = '\0';
    // findRecordFault's verdict: a pass over every header needs only
    // whether the record can be used.
    const bool headerSound = header.dataOffset >= 0 && static_cast<uint32_t>(header.valueCount) <= kStationCapacity;
    if (!counts) return headerSound ? 0 : 1;
    const bool countsFit = storedCounts_ > 0 ? takeCounts(record + kStationHeaderSize, header.valueCount, counts)
                                             : takeNoCounts(header, counts);
    return headerSound && countsFit ? 0 : 1;
  }

 private:
  // The stored counts, 0 for the variables after them.
  bool takeCounts(const unsigned char* stored, int32_t valueCount, int16_t* counts) const {
    const bool fit = countLanes_.take(stored, valueCount, counts);
    for (int v = storedCounts_ + 1; v <= variables_; ++v) counts[v] = 0;
    return fit;
  }
  // A record without counts: they all read 0.
  bool takeNoCounts(const StationHeader& header, int16_t* counts) const {
    for (int v = 1; v <= variables_; ++v) counts[v] = 0;
    return findRecordFault(header, counts, variables_).kind == RecordFault::None;
  }

  // A station outside the block in memory, or a record that needs decoding.
  int readElsewhere(int n, StationHeader& header, int16_t* counts);
  bool loadBlock(int first);

  RCollection& collection_;
  bromlet::ByteOrder order_;
  bool plain_;          // records in the host's byte order and the usual date order
  size_t recordSize_;
  int variables_;       // stored variables
  int storedCounts_;    // counts the record holds (of variables_)
  ValueCountLanes countLanes_;
  std::unique_ptr<unsigned char[]> storage_;  // for a block, with room to place it
  int blockStations_ = 0;                     // records a block holds, set with the storage
  unsigned char* block_ = nullptr;            // the block's first record
  int first_ = 0;  // station of the block's first record
  int count_ = 0;  // records in the block
  unsigned plainCount_ = 0;  // count_ when its records are plain, else 0
  bool blockwise_ = true;  // cleared when a block could not be read
};

}  // namespace qel
