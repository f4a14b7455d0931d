#pragma once
// Station headers read in station order for a pass over the whole
// collection: the header file is read in blocks of many records, not one
// read per station. Collections without station files of their own (netCDF
// emulation) and blocks that cannot be read fall back to readStationHeader.
#include <cstdint>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/collection/station_header.h"

namespace qel {

class RCollection;

class StationHeaderScan {
 public:
  explicit StationHeaderScan(RCollection& collection);

  // Station n's header and value counts (counts: may be null), as
  // RCollection::readStationHeader gives them; fastest for n = 1, 2, 3 ...
  int read(int n, StationHeader& header, int16_t* counts);

 private:
  bool loadBlock(int first);

  RCollection& collection_;
  bromlet::ByteOrder order_;
  std::vector<unsigned char> block_;
  int first_ = 0;  // station of the block's first record
  int count_ = 0;  // records in the block
  bool blockwise_ = true;  // cleared when a block could not be read
};

}  // namespace qel
