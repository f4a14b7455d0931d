#pragma once
// What keeps a station's stored values from being used: a quality flag
// above the worst defined one, or a value that is not a number. The one
// rule for every path that takes stored stations, the reader and the copy
// of stored blocks alike, so that no copy passes as sound a station the
// reader refuses.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "qelmp/collection/rstation.h"

namespace qel {

struct ValuesFault {
  enum Kind { None, Flag, NotANumber } kind = None;
  int value = 0;  // the first faulty value, from 1
  int flag = 0;   // its flag, for a Flag fault
};

// values: valueCount floats as stored, in the host's byte order (4 bytes
// each, any alignment); flags: their valueCount quality flags.
inline ValuesFault findValuesFault(const unsigned char* values, const uint8_t* flags, int valueCount) {
  const auto bitsAt = [values](int k) {
    uint32_t bits;
    std::memcpy(&bits, values + 4 * static_cast<size_t>(k), sizeof bits);
    return bits;
  };
  // Every value of every station read passes here: one branch-free sweep
  // over flags and exponent bits finds a fault, the searches below name it.
  constexpr uint32_t kExponent = 0x7f800000u;
  uint8_t highestFlag = 0;
  uint32_t notFinite = 0;
  for (int k = 0; k < valueCount; ++k) {
    highestFlag = std::max(highestFlag, flags[k]);
    notFinite |= static_cast<uint32_t>((bitsAt(k) & kExponent) == kExponent);
  }
  if (highestFlag <= kFlagBad && notFinite == 0) return {};
  for (int k = 0; k < valueCount; ++k)
    if (flags[k] > kFlagBad) return {ValuesFault::Flag, k + 1, flags[k]};
  for (int k = 0; k < valueCount; ++k)
    if ((bitsAt(k) & kExponent) == kExponent) return {ValuesFault::NotANumber, k + 1};
  return {};
}

}  // namespace qel
