#pragma once
// The value counts stored after a station's header record, copied out and
// checked four at a time as the 16-bit lanes of a 64-bit word: a pass over
// every header of a large collection checks each station's counts, and two
// comparisons and a branch per count cost more there than the rest of the
// record's decoding.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qel {

class ValueCountLanes {
 public:
  // stored: the counts a record holds.
  explicit ValueCountLanes(int stored);
  // take() reads up to this many bytes past the last count; their values
  // do not matter.
  static constexpr size_t kReadPast = 6;

  // Copies the stored counts (at least one) into counts[1..stored] and
  // says whether they fit valueCount as findRecordFault has it: none
  // negative or above the samples (the first count), and the samples times
  // the variables with values giving valueCount.
  bool take(const unsigned char* stored, int32_t valueCount, int16_t* counts) const {
    int16_t samples;
    std::memcpy(&samples, stored, sizeof samples);
    Check check{kLanes * static_cast<uint16_t>(samples) | kHighBits};
    auto* out = reinterpret_cast<unsigned char*>(counts + 1);
    for (int k = 0; k < wholeWords_; ++k, stored += 8, out += 8) {
      uint64_t word;
      std::memcpy(&word, stored, 8);
      std::memcpy(out, &word, 8);
      check.add(word);
    }
    if (lastCounts_ > 0) {
      uint64_t word;
      std::memcpy(&word, stored, 8);
      check.add(word & lastLanes_);
      copyLast(stored, out);
    }
    // The samples are a lane too: with samples they count as the first
    // variable's block, and without samples the product is 0 anyway.
    const auto blocks = static_cast<int64_t>((check.positive * kLanes) >> 48);
    return !(check.signs & kHighBits) && (check.fits & kHighBits) == kHighBits && samples * blocks == valueCount;
  }

 private:
  static constexpr uint64_t kLanes = 0x0001'0001'0001'0001, kHighBits = 0x8000'8000'8000'8000;
  struct Check {
    uint64_t ceiling;           // samples + 0x8000 in every lane
    uint64_t signs = 0;         // a lane's high bit: a negative count
    uint64_t fits = kHighBits;  // a lane's high bit cleared: a count above the samples
    uint64_t positive = 0;      // per lane, the counts above 0
    void add(uint64_t word) {
      signs |= word;
      // Without negative lanes neither step carries into the next lane:
      // samples + 0x8000 - count keeps the high bit exactly when
      // count <= samples, count + 0x7fff has it exactly when count > 0.
      fits &= ceiling - word;
      positive += ((word + 0x7fff * kLanes) & kHighBits) >> 15;
    }
  };

  // The counts after the whole words (1 to 3).
  void copyLast(const unsigned char* stored, unsigned char* out) const {
    const auto bytes = 2 * static_cast<size_t>(lastCounts_);
    if (wholeWords_ > 0) {
      // One word that ends at the last count, partly again over copied ones.
      std::memcpy(out + bytes - 8, stored + bytes - 8, 8);
    } else {
      std::memcpy(out, stored, bytes);
    }
  }

  int wholeWords_;     // words of 4 counts
  int lastCounts_;     // the counts after them
  uint64_t lastLanes_; // the lanes of the word after them that hold those
};

}  // namespace qel
