#include "qelmp/collection/value_count_lanes.h"

#include <algorithm>

namespace qel {
namespace {
// The lanes of a vector that hold its first n counts.
__m128i lanesOf(int n) {
  alignas(16) int16_t lanes[8] = {};
  std::fill(lanes, lanes + std::min(n, 8), int16_t{-1});
  return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
}
}  // namespace

ValueCountLanes::ValueCountLanes(int stored)
    : stored_(stored),
      vectors_((stored + kLanes - 1) / kLanes),
      firstLanes_(lanesOf(stored)),
      lastLanes_(lanesOf(stored - kLanes * (vectors_ - 1))) {}

ValueCountLanes::Check ValueCountLanes::checkMore(const unsigned char* stored, __m128i ceiling, Check check) const {
  const __m128i all = _mm_set1_epi16(-1);
  for (int k = 1; k < vectors_; ++k) {
    const Check more = checkLanes(lanes(stored + 2 * kLanes * k, k + 1 < vectors_ ? all : lastLanes_), ceiling);
    check.faults |= more.faults;
    check.blocks += more.blocks;
  }
  return check;
}

void ValueCountLanes::copyFew(const unsigned char* stored, unsigned char* out) const {
  const auto bytes = 2 * static_cast<size_t>(stored_);
  std::memcpy(out, stored, bytes);
}

void ValueCountLanes::copyMore(const unsigned char* stored, unsigned char* out) const {
  // Words, the last one ending at the last count, partly again over
  // copied ones.
  const auto bytes = 2 * static_cast<size_t>(stored_);
  for (size_t at = 8; at + 8 < bytes; at += 8) std::memcpy(out + at, stored + at, 8);
  std::memcpy(out + bytes - 8, stored + bytes - 8, 8);
}

}  // namespace qel
