#include "qelmp/collection/stored_station_copier.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "bromlet/byteorder.h"
#include "bromlet/constants.h"
#include "platform/mapped_file.h"
#include "qelmp/collection/binary_file.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_record_fault.h"
#include "qelmp/collection/station_values_fault.h"

namespace qel {

namespace {

// A run: large writes, yet few records held at once (fresh memory costs a
// fault per page, more than the copy), and no more pieces than one
// gathering write takes.
constexpr size_t kRunBytes = size_t{1} << 20;
constexpr int kRunStations = 1024;
// Station files up to this size are read whole into memory: each page of
// a mapping costs a fault when first touched, which on a virtual machine
// costs more than the page's copy. Larger ones are mapped, not to take
// their size of memory from the system.
constexpr int64_t kReadWholeBytes = int64_t{512} << 20;

platform::MappedFile wholeFile(BinaryFile& file) {
  return file.size() <= kReadWholeBytes ? platform::MappedFile::readFromDescriptor(file.descriptor())
                                        : platform::MappedFile::fromDescriptor(file.descriptor());
}

float valueAt(const unsigned char* values, int i) {
  float v;
  std::memcpy(&v, values + 4 * static_cast<size_t>(i), sizeof v);
  return v;
}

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

StoredStationCopier::StoredStationCopier(RCollection& source, RCollection& target)
    : source_(source), target_(target) {
  if (source.fileByteOrder() != bromlet::hostByteOrder() || source.solDateOrder) return;
  hob_ = wholeFile(source.hob_);
  dob_ = wholeFile(source.dob_);
  if (!mapped()) return;
  records_.reserve(kRunStations * static_cast<size_t>(target.hobRecordSize));
  blocks_.reserve(kRunStations);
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
  const auto recordSize = static_cast<size_t>(target_.hobRecordSize);
  if ((runBytes_ >= kRunBytes || runStations_ == kRunStations) && !flush()) return {0, kDataNotWritten};
  const int64_t offset = target_.appendOffset() + static_cast<int64_t>(runBytes_);
  // As appending the station alone would refuse it.
  if (offset + static_cast<int64_t>(bytes) > INT32_MAX) return {0, kDataNotWritten};
  h.dataOffset = static_cast<int32_t>(offset);
  auto* const at = const_cast<unsigned char*>(block);  // only read: the system writes from it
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

void StoredStationCopier::prefetch(const StoredStation& s) const {
  if (!mapped()) return;
  constexpr size_t kLine = 64;
  const int64_t at = headerRecordPosition(s.number, source_.hobRecordSize);
  if (at >= 0 && static_cast<size_t>(at) < hob_.size()) __builtin_prefetch(hob_.data() + at);
  const size_t first = static_cast<size_t>(std::max(s.dataOffset, 0));
  const size_t end = std::min(first + 5 * static_cast<size_t>(std::max(s.valueCount, 0)), dob_.size());
  for (size_t line = first; line < end; line += kLine) __builtin_prefetch(dob_.data() + line);
}

StoredStationCopier::Result StoredStationCopier::copy(const StoredStation& s, RStation& work) {
  const auto recordSize = static_cast<size_t>(source_.hobRecordSize);
  const int64_t at = headerRecordPosition(s.number, source_.hobRecordSize);
  if (!mapped() || at < 0 || static_cast<size_t>(at) + recordSize > hob_.size()) return copyThroughStation(s, work);
  StationHeader& h = work.header;
  int16_t* counts = work.count;
  source_.decodeHeaderRecord(hob_.data() + at, bromlet::hostByteOrder(), h, counts);
  const int values = h.valueCount;
  if (findRecordFault(h, counts, source_.storedVarCount).kind != RecordFault::None ||
      static_cast<size_t>(h.dataOffset) + 5 * static_cast<size_t>(values) > dob_.size())
    return copyThroughStation(s, work);
  const unsigned char* block = dob_.data() + h.dataOffset;
  const int samples = counts[1];
  // The reader's own rule: a station it would refuse goes its way, and is refused there with its report.
  if (findValuesFault(block, block + 4 * static_cast<size_t>(values), values).kind != ValuesFault::None)
    return copyThroughStation(s, work);
  if (samples < 1 || values < 1) return {0, kStationWithoutValues};
  // Each variable's count made anew from its values; a variable without
  // any loses its block, which a copy cannot do.
  int blocks = 1;
  for (int v = 2; v <= source_.storedVarCount; ++v) {
    if (counts[v] <= 0) continue;
    const int present = presentValues(block + 4 * static_cast<size_t>(blocks) * samples, samples);
    if (present == 0) return copyThroughStation(s, work);
    counts[v] = static_cast<int16_t>(present);
    ++blocks;
  }
  target_.settleStoredHeader(h, samples, valueAt(block, samples - 1));
  return addToRun(h, counts, block);
}

}  // namespace qel
