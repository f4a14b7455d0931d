#include "qelmp/collection/station_header_scan.h"

#include <algorithm>

#include "qelmp/collection/rcollection.h"

namespace qel {
namespace {
constexpr int kScanBlockStations = 4096;
}  // namespace

StationHeaderScan::StationHeaderScan(RCollection& collection)
    : collection_(collection), order_(collection.fileByteOrder()) {}

bool StationHeaderScan::loadBlock(int first) {
  const int n = std::min(kScanBlockStations, collection_.stationCount - first + 1);
  count_ = 0;
  if (n < 1) return false;
  // Only the records read: a small collection need not clear a whole block.
  block_.resize(static_cast<size_t>(collection_.hobRecordSize) * n);
  if (!collection_.readHeaderRecords(first, n, block_.data())) return false;
  first_ = first;
  count_ = n;
  return true;
}

int StationHeaderScan::read(int n, StationHeader& header, int16_t* counts) {
  if (n < first_ || n >= first_ + count_) {
    if (!blockwise_ || !loadBlock(n)) {
      blockwise_ = false;
      return collection_.readStationHeader(n, &header, counts);
    }
  }
  const size_t at = static_cast<size_t>(n - first_) * collection_.hobRecordSize;
  return collection_.headerFromRecord(block_.data() + at, order_, header, counts);
}

}  // namespace qel
