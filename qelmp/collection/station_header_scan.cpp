#include "qelmp/collection/station_header_scan.h"

#include "qelmp/collection/rcollection.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qel {
namespace {
constexpr int kScanBlockStations = 4096;
// A station this close after the block or the station asked for outside
// it before starts a block of its own; farther ones are read alone. A block
// costs about a read of one record per hundred records it copies.
constexpr int kNearStations = 128;
// The last record's counts may be read past its end.
constexpr size_t kPadding = ValueCountLanes::kReadPast;
constexpr size_t kCacheLine = 64;

// The value counts a record holds: those of the stored variables that fit
// its size.
int countsStored(const RCollection& c) {
  return std::max(0, std::min((c.fileFormat.hobRecordSize - kStationHeaderSize) / 2, c.variables().storedVarCount));
}
}  // namespace

StationHeaderScan::StationHeaderScan(RCollection& collection, int last)
    : collection_(collection),
      order_(collection.fileByteOrder()),
      recordSize_(static_cast<size_t>(std::max(collection.fileFormat.hobRecordSize, kStationHeaderSize))),
      countLanes_(countsStored(collection)),
      lean_(order_ == bromlet::hostByteOrder() && !collection.fileFormat.solDateOrder &&
            countsStored(collection) == collection.variables().storedVarCount &&
            collection.variables().storedVarCount >= 1 &&
            collection.variables().storedVarCount <= ValueCountLanes::kMaxStored),
      last_(last > 0 ? std::min(last, collection.stationCount) : collection.stationCount) {}

bool StationHeaderScan::loadBlock(int first, int records) {
  const int n = std::min(records, last_ - first + 1);
  count_ = 0;
  leanCount_ = 0;
  if (n < 1) return false;
  // Room to align the storage to a line and then to move within the line.
  // A scan of a few stations takes no more than they need.
  const size_t bytes = recordSize_ * static_cast<size_t>(n) + 2 * kCacheLine + kPadding;
  if (bytes > capacity_) {
    storage_ = std::make_unique_for_overwrite<unsigned char[]>(bytes);
    capacity_ = bytes;
  }
  // The system copies a block about a fifth faster when it lies at the
  // same place within a cache line as in the file.
  void* line = storage_.get();
  size_t space = capacity_;
  std::align(kCacheLine, 1, line, space);
  const auto within =
      static_cast<size_t>(headerRecordPosition(first, collection_.fileFormat.hobRecordSize)) % kCacheLine;
  block_ = static_cast<unsigned char*>(line) + within;
  if (!collection_.readHeaderRecords(first, n, block_)) return false;
  std::memset(block_ + recordSize_ * static_cast<size_t>(n), 0, kPadding);
  first_ = first;
  count_ = n;
  if (lean_) leanCount_ = static_cast<unsigned>(n);
  return true;
}

int StationHeaderScan::readElsewhere(int n, StationHeader& header, int16_t* counts) {
  if (n < first_ || n >= first_ + count_) {
    if (!blockwise_ || n < 1 || n > last_) return collection_.readStationHeader(n, &header, counts);
    // The first station asked for begins a pass.
    const int end = first_ + count_;
    const bool near = lastMiss_ == 0 || (n >= end && n - end < kNearStations) ||
                      (n > lastMiss_ && n - lastMiss_ < kNearStations);
    lastMiss_ = n;
    if (!loadBlock(n, near ? kScanBlockStations : 1)) {
      blockwise_ = false;
      return collection_.readStationHeader(n, &header, counts);
    }
  }
  if (lean_) return read(n, header, counts);
  const size_t at = static_cast<size_t>(n - first_) * recordSize_;
  return collection_.headerFromRecord(block_ + at, order_, header, counts);
}

}  // namespace qel
