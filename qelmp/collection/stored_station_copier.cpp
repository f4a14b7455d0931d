#include "qelmp/collection/stored_station_copier.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "bromlet/byteorder.h"
#include "bromlet/constants.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_record_fault.h"
#include "qelmp/collection/station_values_fault.h"

namespace qel {

namespace {

// A run: large writes, each sent on to the disk at once (fewer, larger
// requests cost the system less than many small ones), yet few records
// held at once (fresh memory costs a fault per page, more than the copy).
// No larger than a megabyte: the system caches a write in pieces as large
// as the write allows, and pieces of several megabytes come from memory a
// virtual machine's host took back, which costs many times the copy.
constexpr size_t kRunBytes = size_t{1} << 20;
constexpr int kRunStations = 8192;
// Blocks the reader takes where the files lie (its mappings of them) are
// copied into memory of the run's own and written from there. Written
// straight from the mappings, each of their pages is read by the system for
// the first time, which on a virtual machine that maps a process's memory
// in software costs a trap per page besides the one our own reading paid:
// 5 ms more for a data file of 12 MB, several times the copy. Half a
// megabyte: about what the sort's order gave back before the copy began,
// memory the process has touched (fresh memory costs a fault per page).
constexpr size_t kCopiedRunBytes = size_t{512} << 10;
static_assert(kCopiedRunBytes >= 5 * size_t{kStationCapacity}, "a run of copies holds the largest block");
// Copies pay where the data file is many times their memory: where the
// order gave back less, that memory costs a fault a page, several times
// the trap a page of the file costs (a sort of 1.5 MB took 8 % longer).
constexpr size_t kCopiedFromDataBytes = 8 * kCopiedRunBytes;

float valueAt(const unsigned char* values, int i) {
  float v;
  std::memcpy(&v, values + 4 * static_cast<size_t>(i), sizeof v);
  return v;
}

// A stored block's values by variable and sample: the block holds variable
// 1, then each variable the station has.
struct StoredValues {
  const unsigned char* block;
  const int16_t* counts;  // each variable's present values, 0 for a variable without a block
  int samples;

  float at(int v, int i) const {
    if (v == 1) return valueAt(block, i);
    if (counts[v] <= 0) return bromlet::xmiss;
    const auto blocksBefore = 1 + std::count_if(counts + 2, counts + v, [](int16_t n) { return n > 0; });
    return valueAt(block + 4 * static_cast<size_t>(blocksBefore) * samples, i);
  }
};

int presentValues(const unsigned char* values, int samples) {
  const auto missing = std::bit_cast<uint32_t>(bromlet::xmiss);
  int present = 0;
  for (int i = 0; i < samples; ++i) {
    uint32_t bits;
    std::memcpy(&bits, values + 4 * static_cast<size_t>(i), sizeof bits);
    present += bits != missing;
  }
  return present;
}

}  // namespace

StoredStationCopier::StoredStationCopier(RCollection& source, RCollection& target, OrderedStationReader& stations)
    : source_(source), target_(target), stations_(stations), deepestColumn_(target.deepestDepthColumn()) {
  // Before the run's other memory: it takes what the reader gave back.
  if (stations.mappedDataBytes() >= kCopiedFromDataBytes)
    copiedBlocks_ = std::make_unique_for_overwrite<unsigned char[]>(kCopiedRunBytes);
  records_.reserve(kRunStations * static_cast<size_t>(target.fileFormat.hobRecordSize));
  blocks_.reserve(kRunStations);
}

bool StoredStationCopier::copies(const RCollection& source) {
  return source.fileByteOrder() == bromlet::hostByteOrder() && !source.fileFormat.solDateOrder;
}

StoredStationCopier::~StoredStationCopier() = default;

StoredStationCopier::Result StoredStationCopier::copyThroughStation(const StoredStation& s, RStation& work) {
  Result r;
  r.read = source_.readStation(s.number, &work, 0);
  // The stations of the run come before this one.
  if (r.read == 0) r.written = flush() ? target_.writeStation(0, &work, 0) : kDataNotWritten;
  r.number = target_.stationCount;
  return r;
}

bool StoredStationCopier::flush() {
  if (runStations_ == 0) return true;
  const StationWriteResult written = target_.appendStoredRun(records_.data(), runStations_, blocks_, runBytes_);
  records_.clear();
  blocks_.clear();
  runBytes_ = 0;
  runStations_ = 0;
  return written == kStationWritten;
}

StoredStationCopier::Result StoredStationCopier::addToRun(StationHeader& h, const int16_t* counts,
                                                        const unsigned char* block) {
  const size_t bytes = 5 * static_cast<size_t>(h.valueCount);
  const auto recordSize = static_cast<size_t>(target_.fileFormat.hobRecordSize);
  const bool full = copiedBlocks_ ? runBytes_ + bytes > kCopiedRunBytes : runBytes_ >= kRunBytes;
  if ((full || runStations_ == kRunStations) && !flush()) return {0, kDataNotWritten};
  const int64_t offset = target_.appendOffset() + static_cast<int64_t>(runBytes_);
  // As appending the station alone would refuse it.
  if (offset + static_cast<int64_t>(bytes) > INT32_MAX) return {0, kDataNotWritten};
  h.dataOffset = static_cast<int32_t>(offset);
  // A batch in memory holds its blocks in the order, as the copies hold
  // theirs: those of the stations copied one after the other are one piece.
  auto* at = const_cast<unsigned char*>(block);  // only read: the system writes from it
  if (copiedBlocks_) {
    at = copiedBlocks_.get() + runBytes_;
    std::memcpy(at, block, bytes);
  }
  if (!blocks_.empty() && static_cast<unsigned char*>(blocks_.back().iov_base) + blocks_.back().iov_len == at)
    blocks_.back().iov_len += bytes;
  else
    blocks_.push_back({at, bytes});
  runBytes_ += bytes;
  records_.resize(records_.size() + recordSize);
  target_.encodeHeaderRecord(h, counts, records_.data() + records_.size() - recordSize);
  ++runStations_;
  return {0, kStationWritten, target_.stationCount + runStations_};
}

StoredStationCopier::Result StoredStationCopier::copyNext(RStation& work) {
  // The run's blocks lie in the batch that the next station may replace.
  if (stations_.batchEndsHere() && !flush()) return {0, kDataNotWritten};
  const OrderedStationReader::Stored stored = stations_.nextStored();
  const StoredStation& s = *stored.station;
  if (!stored.block) return copyThroughStation(s, work);
  StationHeader& h = work.header;
  int16_t* counts = work.count;
  source_.decodeHeaderRecord(stored.record, bromlet::hostByteOrder(), h, counts);
  const int values = h.valueCount;
  // A record that no longer names the block the order was made with (the
  // files changed since) is read on its own.
  if (findRecordFault(h, counts, source_.variables().storedVarCount).kind != RecordFault::None ||
      h.dataOffset != s.dataOffset || values != s.valueCount)
    return copyThroughStation(s, work);
  const unsigned char* block = stored.block;
  const int samples = counts[1];
  // The reader's own rule: a station it would refuse goes its way, and is refused there with its report.
  if (findValuesFault(block, block + 4 * static_cast<size_t>(values), values).kind != ValuesFault::None)
    return copyThroughStation(s, work);
  if (samples < 1 || values < 1) return {0, kStationWithoutValues};
  // Each variable's count made anew from its values; a variable without
  // any loses its block, which a copy cannot do.
  int blocks = 1;
  for (int v = 2; v <= source_.variables().storedVarCount; ++v) {
    if (counts[v] <= 0) continue;
    const int present = presentValues(block + 4 * static_cast<size_t>(blocks) * samples, samples);
    if (present == 0) return copyThroughStation(s, work);
    counts[v] = static_cast<int16_t>(present);
    ++blocks;
  }
  // The callable holds one pointer, which std::function keeps without a
  // heap allocation (one per station otherwise).
  const StoredValues stationValues{block, counts, samples};
  target_.settleStoredHeader(h, samples, deepestColumn_,
                             [&stationValues](int v, int i) { return stationValues.at(v, i); });
  return addToRun(h, counts, block);
}

}  // namespace qel
