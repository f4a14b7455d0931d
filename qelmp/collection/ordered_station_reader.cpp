#include "qelmp/collection/ordered_station_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"

namespace qel {

namespace {
constexpr size_t kWindowBytes = size_t{256} << 10;
// Smaller batches read the data file more often over; a larger first batch
// costs more in fresh pages (a fault each, dear on a virtual machine) than
// the reads it saves, and so did mapping the files whole.
constexpr size_t kMinBatchBytes = size_t{4} << 20;
}  // namespace

// A stretch of a file in memory, read anew (one read) whenever a range
// outside it is asked for: ranges asked for in ascending order read the
// file front to back in large reads. A window is no larger than its file:
// the survey of every open reads small collections, for which a buffer of
// the full width would be mostly memory made and never filled.
class OrderedStationReader::Window {
 public:
  explicit Window(BinaryFile& file, int64_t fileBytes)
      : file_(file),
        widthBytes_(fileBytes < 0 ? kWindowBytes : std::min(kWindowBytes, static_cast<size_t>(fileBytes))) {}

  // The bytes [pos, pos + n); null when the file cannot give them all
  // (beyondEnd: because it ends before).
  const unsigned char* at(int64_t pos, size_t n, bool& beyondEnd) {
    beyondEnd = false;
    if (pos >= start_ && pos + static_cast<int64_t>(n) <= start_ + length_) return bytes_.get() + (pos - start_);
    if (n > capacity_ || !bytes_) {
      capacity_ = std::max(n, widthBytes_);
      bytes_ = std::make_unique_for_overwrite<unsigned char[]>(capacity_);
    }
    start_ = pos;
    const int64_t got = file_.readDirect(pos, bytes_.get(), capacity_);
    length_ = std::max<int64_t>(got, 0);
    if (length_ >= static_cast<int64_t>(n)) return bytes_.get();
    beyondEnd = got >= 0;
    return nullptr;
  }

 private:
  BinaryFile& file_;
  const size_t widthBytes_;
  std::unique_ptr<unsigned char[]> bytes_;
  size_t capacity_ = 0;
  int64_t start_ = 0;
  int64_t length_ = 0;
};

OrderedStationReader::OrderedStationReader(RCollection& collection, std::vector<StoredStation> order,
                                           size_t batchBytes)
    : collection_(collection),
      order_(std::move(order)),
      batchBytes_(batchBytes ? batchBytes
                             : std::max(kMinBatchBytes, static_cast<size_t>(std::max<int64_t>(collection.dob_.size(), 0)) / 8)),
      recordWindow_(std::make_unique<Window>(collection.hob_, collection.hob_.size())),
      blockWindow_(std::make_unique<Window>(collection.dob_, collection.dob_.size())) {}

OrderedStationReader::~OrderedStationReader() = default;

namespace {
// Sorts packed (key << 32 | index) by key, equal keys in the order of their
// indices, as std::sort of the packed numbers would: a byte of the key at a
// time from the lowest, each pass a count and a stable move between packed
// and scratch (as many entries), the bytes all entries share skipped. Tens
// of thousands of stations sort in a fraction of the comparisons' time,
// which was a sixth of a whole Sort and Condense.
void sortByKey(std::vector<uint64_t>& packed, uint64_t* scratch) {
  const size_t n = packed.size();
  uint64_t* from = packed.data();
  uint64_t* to = scratch;
  for (int shift = 32; shift < 64; shift += 8) {
    size_t counts[256] = {};
    for (size_t i = 0; i < n; ++i) ++counts[(from[i] >> shift) & 0xff];
    if (n == 0 || counts[(from[0] >> shift) & 0xff] == n) continue;
    size_t at = 0;
    for (size_t& c : counts) at += std::exchange(c, at);
    for (size_t i = 0; i < n; ++i) to[counts[(from[i] >> shift) & 0xff]++] = from[i];
    std::swap(from, to);
  }
  if (from != packed.data()) std::copy(from, from + n, packed.data());
}
}  // namespace

// Key and index packed in one integer, the index first among equal keys.
template <typename Key>
const std::vector<uint64_t>& OrderedStationReader::inFileOrder(Key key, uint64_t* scratch) {
  byPlace_.resize(batchEnd_ - batchBegin_);
  for (size_t i = 0; i < byPlace_.size(); ++i)
    byPlace_[i] = uint64_t{static_cast<uint32_t>(key(order_[batchBegin_ + i]))} << 32 | i;
  sortByKey(byPlace_, scratch);
  return byPlace_;
}

bool OrderedStationReader::blocksFollowRecords() const {
  for (size_t k = 1; k < byPlace_.size(); ++k)
    if (order_[batchBegin_ + (byPlace_[k - 1] & 0xffffffffu)].dataOffset >
        order_[batchBegin_ + (byPlace_[k] & 0xffffffffu)].dataOffset)
      return false;
  return true;
}

void OrderedStationReader::loadBatch() {
  batchBegin_ = next_;
  firstByte_.clear();
  const size_t recordSize = static_cast<size_t>(collection_.hobRecordSize);
  size_t bytes = 0;
  size_t end = batchBegin_;
  firstByte_.reserve(std::min(order_.size() - batchBegin_, batchBytes_ / std::max<size_t>(recordSize, 1) + 1));
  for (; end < order_.size(); ++end) {
    const size_t station = recordSize + 5 * static_cast<size_t>(std::max(order_[end].valueCount, 0));
    if (end > batchBegin_ && bytes + station > batchBytes_) break;
    firstByte_.push_back(bytes);
    bytes += station;
  }
  batchEnd_ = end;
  if (bytes > bytes_.size()) {
    bytes_ = platform::LargePageBlock(bytes);
    if (!bytes_.data()) throw std::bad_alloc();
  }
  read_.assign(batchEnd_ - batchBegin_, Read::Done);

  // The batch's memory, not yet filled, holds the sort's moves: a buffer
  // of its own would be fresh memory, a fault for each of its pages.
  auto* const unfilled = reinterpret_cast<uint64_t*>(bytes_.data());
  bool beyondEnd = false;
  for (uint64_t packed : inFileOrder([](const StoredStation& s) { return s.number; }, unfilled)) {
    const size_t i = packed & 0xffffffffu;
    const unsigned char* stored =
        recordWindow_->at(headerRecordPosition(order_[batchBegin_ + i].number, static_cast<int>(recordSize)),
                          recordSize, beyondEnd);
    if (stored)
      std::memcpy(bytes_.data() + firstByte_[i], stored, recordSize);
    else
      read_[i] = Read::RecordFailed;
  }
  // A collection written station after station holds the blocks in the
  // order of the records: the order just taken serves both.
  if (!blocksFollowRecords()) {
    sortScratch_.resize(byPlace_.size());
    inFileOrder([](const StoredStation& s) { return s.dataOffset; }, sortScratch_.data());
  }
  for (uint64_t packed : byPlace_) {
    const size_t i = packed & 0xffffffffu;
    if (read_[i] != Read::Done) continue;
    const StoredStation& s = order_[batchBegin_ + i];
    // A station without values has no block to read; a count below zero
    // is the record's damage, which next() reports.
    if (s.valueCount <= 0) continue;
    const size_t n = 5 * static_cast<size_t>(s.valueCount);
    const unsigned char* block = blockWindow_->at(s.dataOffset, n, beyondEnd);
    if (block)
      std::memcpy(bytes_.data() + firstByte_[i] + recordSize, block, n);
    else
      read_[i] = beyondEnd ? Read::BlockBeyondEnd : Read::BlockFailed;
  }
}

OrderedStationReader::Stored OrderedStationReader::nextStored() {
  if (next_ >= order_.size()) return {};
  if (next_ >= batchEnd_) loadBatch();
  const size_t i = next_ - batchBegin_;
  const StoredStation& s = order_[next_++];
  const unsigned char* record = bytes_.data() + firstByte_[i];
  switch (read_[i]) {
    case Read::RecordFailed: return {&s, nullptr, nullptr};
    case Read::BlockFailed: return {&s, record, nullptr};
    case Read::BlockBeyondEnd: return {&s, record, nullptr, true};
    case Read::Done: break;
  }
  return {&s, record, record + collection_.hobRecordSize};
}

int OrderedStationReader::next(RStation& station) {
  const Stored stored = nextStored();
  if (!stored.station) return -1;
  const StoredStation& s = *stored.station;
  if (!stored.record) {
    station.clear();
    return 3;
  }
  if (const int header = collection_.takeStoredHeader(s.number, stored.record, station); header != 0) return header;
  // A record that no longer names the block the caller's pass found (the
  // files changed since) is read on its own.
  if (station.header.dataOffset != s.dataOffset || station.header.valueCount != s.valueCount)
    return collection_.readStation(s.number, &station, 0);
  if (!stored.block) {
    if (stored.blockBeyondEnd) collection_.noteValuesBeyondEnd(s.number);
    station.clear();
    return 5;
  }
  const size_t count = static_cast<size_t>(s.valueCount);
  std::memcpy(station.values.data(), stored.block, 4 * count);
  std::memcpy(station.flags.data(), stored.block + 4 * count, count);
  if (const int values = collection_.takeStoredValues(s.number, station); values != 0) return values;
  collection_.finishStationRead(s.number, station, 0);
  return 0;
}

}  // namespace qel
