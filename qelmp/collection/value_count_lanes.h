#pragma once
// The value counts stored after a station's header record, copied out and
// checked eight at a time as the 16-bit lanes of an SSE2 vector: a pass
// over every header of a large collection checks each station's counts,
// and two comparisons and a branch per count cost more there than the rest
// of the record's decoding.
#include <emmintrin.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qel {

class ValueCountLanes {
 public:
  // Counts are copied out a whole vector at a time: a record may store at
  // most this many for them to fit the caller's kStationVarSlots.
  static constexpr int kMaxStored = 48;
  // stored: the counts a record holds, 1 to kMaxStored.
  explicit ValueCountLanes(int stored);
  // take() reads up to this many bytes past the last count; their values
  // do not matter.
  static constexpr size_t kReadPast = 14;

  // Copies the stored counts into counts[1..stored], and 0 into the
  // entries after them up to the next multiple of eight, and gives the
  // values they make as findRecordFault has it: the samples (the first
  // count) times the variables with values; -1 when a count is negative or
  // above the samples.
  int32_t take(const unsigned char* stored, int16_t* counts) const {
    // The first vector without a loop: most collections store at most
    // eight counts. The samples spread from its first lane: the compiler
    // may build _mm_set1_epi16 through memory, in a way that stalls the
    // load behind the store.
    const __m128i first = lanes(stored, firstLanes_);
    store(counts + 1, first);
    int16_t samples;
    std::memcpy(&samples, stored, sizeof samples);
    const __m128i ceiling = _mm_shuffle_epi32(_mm_shufflelo_epi16(first, 0), 0);
    Check check = checkLanes(first, ceiling);
    if (vectors_ > 1) check = takeMore(stored, ceiling, counts, check);
    // The samples are a lane too: with samples they count as the first
    // variable's block, and without samples the product is 0 anyway.
    return check.faults == 0 ? samples * check.blocks : -1;
  }

 private:
  static constexpr int kLanes = 8;
  struct Check {
    unsigned faults;  // non-zero for a lane with a negative count or one above the samples
    int blocks;       // counts above 0
  };
  // One vector's check: the lanes' comparisons packed to bytes and taken
  // as one bit each, the counts above 0 counted by a table.
  static Check checkLanes(__m128i counts, __m128i ceiling) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i faults = _mm_or_si128(_mm_cmpgt_epi16(counts, ceiling), _mm_cmplt_epi16(counts, zero));
    const __m128i positive = _mm_cmpgt_epi16(counts, zero);
    const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(positive, faults)));
    return {bits & 0xff00, kBitsSet[bits & 0xff]};
  }
  static constexpr std::array<uint8_t, 256> kBitsSet = [] {
    std::array<uint8_t, 256> set{};
    for (unsigned i = 0; i < set.size(); ++i) set[i] = static_cast<uint8_t>(std::popcount(i));
    return set;
  }();
  static __m128i lanes(const unsigned char* at, __m128i used) {
    return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), used);
  }
  static void store(int16_t* at, __m128i counts) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), counts); }
  // take() with the vectors after the first.
  Check takeMore(const unsigned char* stored, __m128i ceiling, int16_t* counts, Check check) const;

  int vectors_;        // vectors of up to kLanes counts
  __m128i firstLanes_; // the lanes of the first vector that hold counts
  __m128i lastLanes_;  // the lanes of the last vector that hold counts
};

}  // namespace qel
