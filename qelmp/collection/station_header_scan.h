#pragma once
// Station headers read in station order for a pass over the whole
// collection: the header file is read in blocks of many records, not one
// read per station, and a record stored in the host's byte order and the
// usual date order is decoded in place by one copy, without a call per
// record. Collections without station files of their own (netCDF
// emulation) and blocks that cannot be read fall back to readStationHeader.
#include <cstdint>
#include <cstring>
#include <memory>

#include "bromlet/byteorder.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_record_fault.h"

namespace qel {

class RCollection;

class StationHeaderScan {
 public:
  explicit StationHeaderScan(RCollection& collection);

  // Station n's header and value counts (counts: may be null), as
  // RCollection::readStationHeader gives them; fastest for n = 1, 2, 3 ...
  int read(int n, StationHeader& header, int16_t* counts) {
    if (n < first_ || n >= first_ + count_ || !plain_) return readElsewhere(n, header, counts);
    const unsigned char* record = block_.get() + static_cast<size_t>(n - first_) * recordSize_;
    std::memcpy(&header, record, sizeof header);
    // A damaged record must not leave a text without its terminator.
    header.cruise[20] = header.station[20] = header.type[1] = '\0';
    if (counts) {
      // A few counts: copied one by one, not through a library call each.
      const unsigned char* stored = record + kStationHeaderSize;
      for (int v = 1; v <= storedCounts_; ++v, stored += 2) std::memcpy(counts + v, stored, 2);
      for (int v = storedCounts_ + 1; v <= variables_; ++v) counts[v] = 0;
    }
    return findRecordFault(header, counts, variables_).kind == RecordFault::None ? 0 : 1;
  }

 private:
  // A station outside the block in memory, or a record that needs decoding.
  int readElsewhere(int n, StationHeader& header, int16_t* counts);
  bool loadBlock(int first);

  RCollection& collection_;
  bromlet::ByteOrder order_;
  bool plain_;          // records in the host's byte order and the usual date order
  size_t recordSize_;
  int variables_;       // stored variables
  int storedCounts_;    // counts the record holds (of variables_)
  std::unique_ptr<unsigned char[]> block_;
  int first_ = 0;  // station of the block's first record
  int count_ = 0;  // records in the block
  bool blockwise_ = true;  // cleared when a block could not be read
};

}  // namespace qel
