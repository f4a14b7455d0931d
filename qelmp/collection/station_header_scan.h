#pragma once
// Station headers read in station order for a pass over many stations: the
// header file is read in blocks of many records, not one read per station,
// and a record stored in the host's byte order and the usual date order is
// decoded in place by one copy, without a call per record, its value counts
// checked eight at a time. A station far from the one asked for before is
// read alone: a block there would bring mostly records nobody asks for.
// Collections without station files of their own (netCDF emulation) and
// blocks that cannot be read fall back to readStationHeader.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "bromlet/byteorder.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/value_count_lanes.h"

namespace qel {

class RCollection;

class StationHeaderScan {
 public:
  // last: the last station that will be asked for (0: the collection's
  // last); no block reaches past it.
  explicit StationHeaderScan(RCollection& collection, int last = 0);

  // Station n's header and value counts, as RCollection::readStationHeader
  // gives them; fastest for n = 1, 2, 3 ... counts: null, or room for
  // kStationVarSlots counts, of which those after the collection's
  // variables, up to the next multiple of eight, may be overwritten.
  int read(int n, StationHeader& header, int16_t* counts) {
    // One comparison: a station before the block wraps to a large offset.
    const auto at = static_cast<unsigned>(n - first_);
    if (at >= leanCount_) return readElsewhere(n, header, counts);
    const unsigned char* record = block_ + size_t{at} * recordSize_;
    copyHeader(record, header);
    int32_t dataOffset, valueCount;
    std::memcpy(&dataOffset, record + offsetof(StationHeader, dataOffset), sizeof dataOffset);
    std::memcpy(&valueCount, record + offsetof(StationHeader, valueCount), sizeof valueCount);
    // findRecordFault's verdict: a pass over every header needs only
    // whether the record can be used.
    const bool headerFault = (dataOffset < 0) | (static_cast<uint32_t>(valueCount) > kStationCapacity);
    if (!counts) return headerFault;
    return headerFault | (countLanes_.take(record + kStationHeaderSize, counts) != valueCount);
  }

 private:
  // The record as five vectors, the texts' last bytes cleared on the way:
  // a damaged record must not leave a text without its terminator.
  static void copyHeader(const unsigned char* record, StationHeader& header) {
    static_assert(sizeof(StationHeader) == 5 * sizeof(__m128i));
    const auto* in = reinterpret_cast<const __m128i*>(record);
    auto* out = reinterpret_cast<__m128i*>(&header);
    _mm_storeu_si128(out, _mm_loadu_si128(in));
    _mm_storeu_si128(out + 1, _mm_and_si128(_mm_loadu_si128(in + 1), textEndsCleared<1>()));
    _mm_storeu_si128(out + 2, _mm_and_si128(_mm_loadu_si128(in + 2), textEndsCleared<2>()));
    _mm_storeu_si128(out + 3, _mm_loadu_si128(in + 3));
    _mm_storeu_si128(out + 4, _mm_loadu_si128(in + 4));
  }
  // The mask of vector k that clears the texts' last bytes.
  template <int k>
  static __m128i textEndsCleared() {
    constexpr auto keep = [](int i) -> char {
      const auto at = static_cast<size_t>(16 * k + i);
      return at == offsetof(StationHeader, cruise) + 20 || at == offsetof(StationHeader, station) + 20 ||
                     at == offsetof(StationHeader, type) + 1
                 ? 0
                 : -1;
    };
    return _mm_setr_epi8(keep(0), keep(1), keep(2), keep(3), keep(4), keep(5), keep(6), keep(7), keep(8), keep(9),
                         keep(10), keep(11), keep(12), keep(13), keep(14), keep(15));
  }

  // A station outside the block in memory, or a record that needs decoding.
  int readElsewhere(int n, StationHeader& header, int16_t* counts);
  // Records first .. first + records - 1, not past last_.
  bool loadBlock(int first, int records);

  RCollection& collection_;
  bromlet::ByteOrder order_;
  size_t recordSize_;
  ValueCountLanes countLanes_;  // for the records read by read() itself
  // Records read by read() itself: in the host's byte order and the usual
  // date order, with a count for each of at most kMaxStored variables.
  bool lean_;
  int last_;
  std::unique_ptr<unsigned char[]> storage_;  // for a block, with room to place it
  size_t capacity_ = 0;                       // bytes of the storage
  unsigned char* block_ = nullptr;            // the block's first record
  int first_ = 0;  // station of the block's first record
  int count_ = 0;  // records in the block
  unsigned leanCount_ = 0;  // count_ when the block is read by read() itself, else 0
  int lastMiss_ = 0;        // the last station asked for outside the block
  bool blockwise_ = true;   // cleared when a block could not be read
};

}  // namespace qel
