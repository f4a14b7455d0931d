#include "qelmp/collection/ordered_station_reader.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <utility>

#include "platform/cut_short_guard.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "qelmp/collection/batch_spill.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_header.h"

namespace qel {

namespace {
constexpr size_t kWindowBytes = size_t{256} << 10;
// Smaller batches read the data file more often over; a larger first batch
// costs more in fresh pages (a fault each, dear on a virtual machine) than
// the reads it saves.
constexpr size_t kMinBatchBytes = size_t{4} << 20;
// Stations taken out of the order of memory are fetched this far ahead.
constexpr size_t kStationsAhead = 8;
constexpr size_t kCacheLine = 64;
// Stations placed out of the order of memory have their places fetched
// this far ahead, for writing: a write that misses waits for its line.
constexpr uint32_t kPlacedAhead = 16;
}  // namespace

// A stretch of a file in memory, read anew (one read) whenever a range
// outside it is asked for: ranges asked for in ascending order read the
// file front to back in large reads. A window is no larger than its file:
// the survey of every open reads small collections, for which a buffer of
// the full width would be mostly memory made and never filled.
class OrderedStationReader::Window {
 public:
  // read(pos, into, n): up to n bytes of the file from pos on, as
  // BinaryFile::readDirect gives them.
  using Read = std::function<int64_t(int64_t pos, unsigned char* into, size_t n)>;
  Window(Read read, int64_t fileBytes)
      : read_(std::move(read)),
        widthBytes_(fileBytes < 0 ? kWindowBytes : std::min(kWindowBytes, static_cast<size_t>(fileBytes))) {}
  explicit Window(BinaryFile& file)
      : Window([&file](int64_t pos, unsigned char* into, size_t n) { return file.readDirect(pos, into, n); },
               file.size()) {}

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
    const int64_t got = read_(pos, bytes_.get(), capacity_);
    length_ = std::max<int64_t>(got, 0);
    if (length_ >= static_cast<int64_t>(n)) return bytes_.get();
    beyondEnd = got >= 0;
    return nullptr;
  }

 private:
  Read read_;
  const size_t widthBytes_;
  std::unique_ptr<unsigned char[]> bytes_;
  size_t capacity_ = 0;
  int64_t start_ = 0;
  int64_t length_ = 0;
};

namespace {
// The station files' pages the spill has passed go back to the system in
// steps of this many bytes.
constexpr int64_t kDroppedStep = int64_t{4} << 20;

// Reads of file front to back that hand its pages back to the system once
// passed: the spill copies every byte of the files, whose pages the sort
// does not read again, and whose place the new files take. The spill's
// pages then come from those, not from memory the system has not used
// lately, which on a virtual machine costs many times a copy.
std::function<int64_t(int64_t, unsigned char*, size_t)> readDroppingPassed(BinaryFile& file) {
  return [&file, dropped = int64_t{0}](int64_t pos, unsigned char* into, size_t n) mutable {
    if (pos - dropped >= kDroppedStep) {
      platform::dropCachedPages(file.descriptor(), dropped, pos - dropped);
      dropped = pos;
    }
    return file.readDirect(pos, into, n);
  };
}
}  // namespace

OrderedStationReader::OrderedStationReader(RCollection& collection, std::vector<StoredStation> order,
                                           std::vector<NumberedStation>&& byNumber, size_t batchBytes)
    : collection_(collection),
      order_(std::move(order)),
      batchBytes_(batchBytes ? batchBytes
                             : std::max(kMinBatchBytes, static_cast<size_t>(std::max<int64_t>(collection.dob_.size(), 0)) / 8)),
      recordWindow_(std::make_unique<Window>(collection.hob_)),
      blockWindow_(std::make_unique<Window>(collection.dob_)) {
  planBatches();
  if (batchEnds_.size() == 1)
    mapFiles();
  else if (batchEnds_.size() > 1 && !followsFiles() && !spillBatches(std::move(byNumber)))
    spill_.reset();
  // What the caller's pass found lies in order_ (and the spill) now. Its
  // memory goes back before the copy's runs ask for theirs, which then need
  // no memory new to the process (a fault a page, dear on a virtual machine).
  std::vector<NumberedStation>().swap(byNumber);
}

std::vector<StoredStation> OrderedStationReader::inPlaceOrder(const std::vector<NumberedStation>& byNumber) {
  std::vector<StoredStation> order;
  platform::resizeInLargePages(order, byNumber.size());
  for (const NumberedStation& s : byNumber) order.at(s.place) = s.station;
  return order;
}

OrderedStationReader::~OrderedStationReader() = default;

struct OrderedStationReader::MappedFiles {
  platform::MappedFile records;
  platform::MappedFile blocks;
  std::optional<platform::CutShortGuard> recordsGuard;
  std::optional<platform::CutShortGuard> blocksGuard;
  // Whether a page of either file was read after the file lost it.
  bool pageLost() const;
};

void OrderedStationReader::mapFiles() {
  const int64_t recordBytes = collection_.hob_.size();
  const int64_t blockBytes = collection_.dob_.size();
  if (recordBytes < 0 || blockBytes < 0) return;
  auto files = std::make_unique<MappedFiles>();
  files->records = platform::MappedFile(collection_.hob_.descriptor(), 0, static_cast<size_t>(recordBytes));
  files->blocks = platform::MappedFile(collection_.dob_.descriptor(), 0, static_cast<size_t>(blockBytes));
  if (!files->records.isOpen() || !files->blocks.isOpen()) return;
  files->recordsGuard.emplace(files->records.data(), files->records.size());
  files->blocksGuard.emplace(files->blocks.data(), files->blocks.size());
  if (!files->recordsGuard->up() || !files->blocksGuard->up()) return;
  mapped_ = std::move(files);
  // The one batch: every station lies where its files do.
  batchEnd_ = order_.size();
  nextBatch_ = 1;
}

bool OrderedStationReader::MappedFiles::pageLost() const {
  return recordsGuard->cutShort() || blocksGuard->cutShort();
}

size_t OrderedStationReader::mappedDataBytes() const { return mapped_ ? mapped_->blocks.size() : 0; }

bool OrderedStationReader::filesCutShort() const {
  // A file cut within a page leaves the page's end in the mapping, as zeros.
  return mapped_ && (mapped_->pageLost() || collection_.hob_.size() < static_cast<int64_t>(mapped_->records.size()) ||
                     collection_.dob_.size() < static_cast<int64_t>(mapped_->blocks.size()));
}

namespace {
// The sort takes the key a byte at a time.
constexpr int kDigitBits = 8;
constexpr int kDigits = 32 / kDigitBits;
constexpr size_t kDigitValues = size_t{1} << kDigitBits;

// Sorts packed (key << 32 | index) by key, equal keys in the order of their
// indices, as std::sort of the packed numbers would: a byte of the key at a
// time from the lowest, every byte counted in one pass over the entries,
// then per byte a stable move between packed and scratch (as many
// entries), the bytes all entries share skipped. Tens of thousands of
// stations sort in a fraction of the comparisons' time, which was a sixth
// of a whole Sort and Condense.
void sortByKey(std::vector<uint64_t>& packed, uint64_t* scratch) {
  const size_t n = packed.size();
  if (n == 0) return;
  std::array<std::array<size_t, kDigitValues>, kDigits> counts{};
  const auto digit = [](uint64_t entry, int d) { return (entry >> (32 + d * kDigitBits)) & (kDigitValues - 1); };
  for (size_t i = 0; i < n; ++i)
    for (int d = 0; d < kDigits; ++d) ++counts[static_cast<size_t>(d)][digit(packed[i], d)];
  uint64_t* from = packed.data();
  uint64_t* to = scratch;
  for (int d = 0; d < kDigits; ++d) {
    std::array<size_t, kDigitValues>& at = counts[static_cast<size_t>(d)];
    if (at[digit(from[0], d)] == n) continue;
    size_t start = 0;
    for (size_t& c : at) start += std::exchange(c, start);
    for (size_t i = 0; i < n; ++i) to[at[digit(from[i], d)]++] = from[i];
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

namespace {
size_t stationBytes(const StoredStation& s, size_t recordSize) {
  return recordSize + 5 * static_cast<size_t>(std::max(s.valueCount, 0));
}
size_t blockBytes(const StoredStation& s) { return 5 * static_cast<size_t>(std::max(s.valueCount, 0)); }
// Packs key and index, the index first among equal keys.
uint64_t packed(uint32_t key, size_t index) { return uint64_t{key} << 32 | index; }
}  // namespace

void OrderedStationReader::planBatches() {
  const auto recordSize = static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  size_t bytes = 0;
  for (size_t end = 0; end < order_.size(); ++end) {
    const size_t station = stationBytes(order_[end], recordSize);
    if (bytes > 0 && bytes + station > batchBytes_) {
      batchEnds_.push_back(end);
      bytes = 0;
    }
    bytes += station;
  }
  if (!order_.empty()) batchEnds_.push_back(order_.size());
}

bool OrderedStationReader::followsFiles() const {
  for (size_t k = 1; k < order_.size(); ++k)
    if (order_[k - 1].number >= order_[k].number || order_[k - 1].dataOffset > order_[k].dataOffset) return false;
  return true;
}

bool OrderedStationReader::spillBatches(std::vector<NumberedStation> byNumber) {
  const auto recordSize = static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  const size_t batches = batchEnds_.size();
  std::vector<size_t> partBytes(2 * batches);
  regionBytes_.assign(batches, 0);
  for (size_t k = 0, i = 0; k < batches; ++k) {
    for (; i < batchEnds_[k]; ++i) {
      partBytes[2 * k] += recordSize;
      partBytes[2 * k + 1] += blockBytes(order_[i]);
    }
    regionBytes_[k] = partBytes[2 * k] + partBytes[2 * k + 1];
  }
  for (size_t k = 0; k < batches; ++k)
    if (batchEnds_[k] - batchStart(k) > kLocalMask) return false;
  bytes_ = platform::LargePageBlock(batchBytes_);
  if (!bytes_.data()) throw std::bad_alloc();
  spill_ = std::make_unique<BatchSpill>(collection_.host_.temporaryDirectory(), partBytes, bytes_.data(),
                                        bytes_.size());
  planBatchLookup();
  arrivals_ = platform::LargePageBlock(2 * order_.size() * sizeof(uint32_t));
  if (!arrivals_.data()) throw std::bad_alloc();
  recordArrivals_ = reinterpret_cast<uint32_t*>(arrivals_.data());
  blockArrivals_ = recordArrivals_ + order_.size();

  if (byNumber.size() != order_.size()) byNumber = numberedStations();
  Window records(readDroppingPassed(collection_.hob_), collection_.hob_.size());
  Window blocks(readDroppingPassed(collection_.dob_), collection_.dob_.size());
  if (!spillRecords(byNumber, records) || !spill_->flush()) return false;
  if (!spillBlocks(byNumber, blocks) || !spill_->flush()) return false;
  const int64_t spillBytes = spill_->partStart(partBytes.size() - 1) + static_cast<int64_t>(partBytes.back());
  partWindow_ = std::make_unique<Window>(
      [spill = spill_.get()](int64_t pos, unsigned char* into, size_t n) { return spill->read(pos, into, n); },
      spillBytes);
  // The buffers' memory, already in place, takes the batches.
  return true;
}

void OrderedStationReader::sortWhileBuffersEmpty(std::vector<uint64_t>& byPlace) {
  if (bytes_.size() >= byPlace.size() * sizeof(uint64_t)) {
    sortByKey(byPlace, reinterpret_cast<uint64_t*>(bytes_.data()));
    return;
  }
  std::vector<uint64_t> scratch(byPlace.size());
  sortByKey(byPlace, scratch.data());
}

void OrderedStationReader::planBatchLookup() {
  batchAtStride_.resize((order_.size() >> kStrideShift) + 1);
  for (size_t k = 0, batch = 0; k < batchAtStride_.size(); ++k) {
    while (batchEnds_[batch] <= k << kStrideShift && batch + 1 < batchEnds_.size()) ++batch;
    batchAtStride_[k] = static_cast<uint32_t>(batch);
  }
  arrived_.assign(batchEnds_.size(), ArrivalCounts{});
}

std::vector<NumberedStation> OrderedStationReader::numberedStations() {
  std::vector<uint64_t> byPlace(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) byPlace[i] = packed(static_cast<uint32_t>(order_[i].number), i);
  sortWhileBuffersEmpty(byPlace);
  std::vector<NumberedStation> byNumber(order_.size());
  for (size_t k = 0; k < byPlace.size(); ++k) {
    const size_t i = byPlace[k] & 0xffffffffu;
    byNumber[k] = {order_[i], static_cast<uint32_t>(i)};
  }
  return byNumber;
}

size_t OrderedStationReader::batchOf(size_t i) const {
  size_t batch = batchAtStride_[i >> kStrideShift];
  while (batchEnds_[batch] <= i) ++batch;
  return batch;
}

size_t OrderedStationReader::batchStart(size_t batch) const { return batch == 0 ? 0 : batchEnds_[batch - 1]; }

void OrderedStationReader::arrive(uint32_t* arrivals, uint32_t& count, size_t batch, size_t i, Read read) {
  const size_t begin = batchStart(batch);
  arrivals[begin + count++] = static_cast<uint32_t>(i - begin) | uint32_t{static_cast<uint8_t>(read)} << kReadShift;
}

bool OrderedStationReader::spillRecords(const std::vector<NumberedStation>& byNumber, Window& records) {
  const auto recordSize = static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  bool beyondEnd = false;
  for (const NumberedStation& s : byNumber) {
    const unsigned char* record = records.at(
        headerRecordPosition(s.station.number, static_cast<int>(recordSize)), recordSize, beyondEnd);
    const size_t batch = batchOf(s.place);
    arrive(recordArrivals_, arrived_[batch].records, batch, s.place, record ? Read::Done : Read::RecordFailed);
    if (record && spill_->add(2 * batch, record, recordSize) < 0) return false;
  }
  return true;
}

bool OrderedStationReader::spillBlocks(const std::vector<NumberedStation>& byNumber, Window& blocks) {
  // A collection written station after station holds its blocks in the
  // order of its records.
  if (std::ranges::is_sorted(byNumber, {}, [](const NumberedStation& s) { return s.station.dataOffset; }))
    return std::ranges::all_of(byNumber, [&](const NumberedStation& s) { return spillBlock(s, blocks); });
  std::vector<uint64_t> byOffset;
  platform::resizeInLargePages(byOffset, byNumber.size());
  for (size_t k = 0; k < byNumber.size(); ++k)
    byOffset[k] = packed(static_cast<uint32_t>(byNumber[k].station.dataOffset), k);
  sortWhileBuffersEmpty(byOffset);
  for (size_t k = 0; k < byOffset.size(); ++k) {
    // The one look at a station far off: fetched ahead.
    if (k + kStationsAhead < byOffset.size()) __builtin_prefetch(&byNumber[byOffset[k + kStationsAhead] & 0xffffffffu]);
    if (!spillBlock(byNumber[byOffset[k] & 0xffffffffu], blocks)) return false;
  }
  return true;
}

bool OrderedStationReader::spillBlock(const NumberedStation& s, Window& blocks) {
  // A station without values has no block; a count below zero is the
  // record's damage, which next() reports. A station whose record could
  // not be read takes its block along all the same: which those are is
  // known only in the batch.
  if (s.station.valueCount <= 0) return true;
  const size_t n = blockBytes(s.station);
  bool beyondEnd = false;
  const unsigned char* block = blocks.at(s.station.dataOffset, n, beyondEnd);
  const size_t batch = batchOf(s.place);
  arrive(blockArrivals_, arrived_[batch].blocks, batch, s.place,
         block ? Read::Done : beyondEnd ? Read::BlockBeyondEnd : Read::BlockFailed);
  return !block || spill_->add(2 * batch + 1, block, n) >= 0;
}

bool OrderedStationReader::loadSpilledBatch(size_t batch) {
  if (!placeSpilledBatch(batch)) return false;
  // The batch's stations are in its memory: the part's pages go back at
  // once, for the writes that follow to take.
  spill_->release(spill_->partStart(2 * batch), regionBytes_[batch]);
  return true;
}

void OrderedStationReader::layOutBatch() {
  const size_t stations = batchEnd_ - batchBegin_;
  blockAt_.resize(stations + 1);
  size_t at = stations * static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  for (size_t i = 0; i < stations; ++i) {
    blockAt_[i] = at;
    at += blockBytes(order_[batchBegin_ + i]);
  }
  blockAt_[stations] = at;
  if (at > bytes_.size()) {
    bytes_ = platform::LargePageBlock(std::max(at, batchBytes_));
    if (!bytes_.data()) throw std::bad_alloc();
  }
  read_.assign(stations, Read::Done);
}

bool OrderedStationReader::placeSpilledBatch(size_t batch) {
  const auto recordSize = static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  layOutBatch();
  unsigned char* const placed = bytes_.data();
  bool beyondEnd = false;
  // Each part holds its stations in the order they arrived, the order the
  // arrivals list: read front to back, each station stored at its place.
  const uint32_t* records = recordArrivals_ + batchBegin_;
  int64_t from = spill_->partStart(2 * batch);
  const uint32_t recordCount = arrived_[batch].records;
  for (uint32_t k = 0; k < recordCount; ++k) {
    if (k + kPlacedAhead < recordCount) {
      unsigned char* ahead = placed + (records[k + kPlacedAhead] & kLocalMask) * recordSize;
      __builtin_prefetch(ahead, 1);
      __builtin_prefetch(ahead + recordSize - 1, 1);
    }
    const size_t i = records[k] & kLocalMask;
    if (const auto read = static_cast<Read>(records[k] >> kReadShift); read != Read::Done) {
      read_[i] = read;
      continue;
    }
    const unsigned char* record = partWindow_->at(from, recordSize, beyondEnd);
    if (!record) return false;
    std::memcpy(placed + i * recordSize, record, recordSize);
    from += static_cast<int64_t>(recordSize);
  }
  // The blocks' part follows that of the records, sized for every record.
  from = spill_->partStart(2 * batch + 1);
  const uint32_t* blocks = blockArrivals_ + batchBegin_;
  const uint32_t blockCount = arrived_[batch].blocks;
  for (uint32_t k = 0; k < blockCount; ++k) {
    if (k + kPlacedAhead < blockCount) {
      const size_t ahead = blocks[k + kPlacedAhead] & kLocalMask;
      for (size_t at = blockAt_[ahead] & ~(kCacheLine - 1); at < blockAt_[ahead + 1]; at += kCacheLine)
        __builtin_prefetch(placed + at, 1);
    }
    const size_t i = blocks[k] & kLocalMask;
    if (const auto read = static_cast<Read>(blocks[k] >> kReadShift); read != Read::Done) {
      // A record that could not be read is the station's first damage.
      if (read_[i] == Read::Done) read_[i] = read;
      continue;
    }
    const size_t n = blockAt_[i + 1] - blockAt_[i];
    const unsigned char* block = partWindow_->at(from, n, beyondEnd);
    if (!block) return false;
    std::memcpy(placed + blockAt_[i], block, n);
    from += static_cast<int64_t>(n);
  }
  return true;
}

void OrderedStationReader::loadBatch() {
  batchBegin_ = next_;
  batchEnd_ = batchEnds_[nextBatch_];
  if (!spill_ || !loadSpilledBatch(nextBatch_)) loadBatchThroughWindows();
  ++nextBatch_;
}

void OrderedStationReader::loadBatchThroughWindows() {
  const auto recordSize = static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  layOutBatch();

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
      std::memcpy(bytes_.data() + i * recordSize, stored, recordSize);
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
    const size_t n = blockBytes(s);
    const unsigned char* block = blockWindow_->at(s.dataOffset, n, beyondEnd);
    if (block)
      std::memcpy(bytes_.data() + blockAt_[i], block, n);
    else
      read_[i] = beyondEnd ? Read::BlockBeyondEnd : Read::BlockFailed;
  }
}

OrderedStationReader::Stored OrderedStationReader::storedInMapping(size_t index) {
  const auto recordSize = static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  const auto recordAt = [&](const StoredStation& t) -> const unsigned char* {
    const int64_t at = headerRecordPosition(t.number, static_cast<int>(recordSize));
    return at >= 0 && static_cast<size_t>(at) + recordSize <= mapped_->records.size() ? mapped_->records.data() + at
                                                                                       : nullptr;
  };
  const auto blockAt = [&](const StoredStation& t) -> const unsigned char* {
    return t.dataOffset >= 0 && static_cast<size_t>(t.dataOffset) + blockBytes(t) <= mapped_->blocks.size()
               ? mapped_->blocks.data() + t.dataOffset
               : nullptr;
  };
  // The stations lie in the files' order, not the caller's: the memory of
  // one a few ahead is asked for while this one is copied, its record's
  // lines and every line of its block, whose values are all checked.
  if (index + kStationsAhead < order_.size()) {
    const StoredStation& ahead = order_[index + kStationsAhead];
    if (const unsigned char* record = recordAt(ahead)) {
      __builtin_prefetch(record);
      __builtin_prefetch(record + recordSize - 1);
    }
    if (const unsigned char* block = blockAt(ahead))
      for (size_t at = 0; at < blockBytes(ahead); at += kCacheLine) __builtin_prefetch(block + at);
  }
  const StoredStation& s = order_[index];
  if (mapped_->pageLost()) return {&s, nullptr, nullptr, false, true};
  const unsigned char* record = recordAt(s);
  if (!record) return {&s, nullptr, nullptr};
  // A station without values has no block: any place in the file stands for it.
  if (s.valueCount <= 0) return {&s, record, mapped_->records.data()};
  const unsigned char* block = blockAt(s);
  return {&s, record, block, !block};
}

OrderedStationReader::Stored OrderedStationReader::nextStored() {
  if (next_ >= order_.size()) return {};
  if (mapped_) return storedInMapping(next_++);
  if (next_ >= batchEnd_) loadBatch();
  const size_t i = next_ - batchBegin_;
  const StoredStation& s = order_[next_++];
  const unsigned char* record = bytes_.data() + i * static_cast<size_t>(collection_.fileFormat.hobRecordSize);
  switch (read_[i]) {
    case Read::RecordFailed: return {&s, nullptr, nullptr};
    case Read::BlockFailed: return {&s, record, nullptr};
    case Read::BlockBeyondEnd: return {&s, record, nullptr, true};
    case Read::Done: break;
  }
  return {&s, record, bytes_.data() + blockAt_[i]};
}

int OrderedStationReader::next(RStation& station) {
  const Stored stored = nextStored();
  if (!stored.station) return -1;
  const StoredStation& s = *stored.station;
  if (stored.readAlone) return collection_.readStation(s.number, &station, 0);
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
