#pragma once
// How the open station files store their records: the magic they begin
// with, the size of a header record, and the byte order and date layout
// that magic stands for.
#include <cstdint>
#include <string>

#include "qelmp/collection/station_header.h"

namespace qel {

struct StationFileFormat {
  std::string magic;
  int32_t hobRecordSize = kStationHeaderSize;
  int32_t foreignByteOrder = 0;  // station files in the other byte order than the host's
  int32_t solDateOrder = 0;      // "QELsol" files: date fields exchanged pairwise
};

}  // namespace qel
