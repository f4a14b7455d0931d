#include "qelmp/collection/station_header_scan.h"

#include "qelmp/collection/rcollection.h"

namespace qel {
namespace {
constexpr int kScanBlockStations = 4096;
}  // namespace

StationHeaderScan::StationHeaderScan(RCollection& collection)
    : collection_(collection),
      order_(collection.fileByteOrder()),
      plain_(order_ == bromlet::hostByteOrder() && !collection.solDateOrder),
      recordSize_(static_cast<size_t>(std::max(collection.hobRecordSize, kStationHeaderSize))),
      variables_(collection.storedVarCount),
      storedCounts_(std::max(0, std::min((collection.hobRecordSize - kStationHeaderSize) / 2, collection.storedVarCount))) {}

bool StationHeaderScan::loadBlock(int first) {
  const int n = std::min(kScanBlockStations, collection_.stationCount - first + 1);
  count_ = 0;
  if (n < 1) return false;
  if (!block_) block_ = std::make_unique_for_overwrite<unsigned char[]>(recordSize_ * kScanBlockStations);
  if (!collection_.readHeaderRecords(first, n, block_.get())) return false;
  first_ = first;
  count_ = n;
  return true;
}

int StationHeaderScan::readElsewhere(int n, StationHeader& header, int16_t* counts) {
  if (n < first_ || n >= first_ + count_) {
    if (!blockwise_ || !loadBlock(n)) {
      blockwise_ = false;
      return collection_.readStationHeader(n, &header, counts);
    }
  }
  if (plain_) return read(n, header, counts);
  const size_t at = static_cast<size_t>(n - first_) * recordSize_;
  return collection_.headerFromRecord(block_.get() + at, order_, header, counts);
}

}  // namespace qel
