/*
 * Builds the lane masks for a given number of counts and checks the vectors after the first, which
 * take() handles inline.
 */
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

// With 11 stored counts there are 2 vectors: the first mask keeps all 8 lanes, the last 11 - 8 =
// 3.
ValueCountLanes::ValueCountLanes(int stored)
    : vectors_((stored + kLanes - 1) / kLanes),
      firstLanes_(lanesOf(stored)),
      lastLanes_(lanesOf(stored - kLanes * (vectors_ - 1))) {}

ValueCountLanes::Check ValueCountLanes::takeMore(const unsigned char* stored, __m128i ceiling, int16_t* counts,
                                                 Check check) const {
  const __m128i all = _mm_set1_epi16(-1);
  for (int k = 1; k < vectors_; ++k) {
    // Only the last vector can reach past the counts; its mask turns those lanes to 0.
    const __m128i more = lanes(stored + 2 * kLanes * k, k + 1 < vectors_ ? all : lastLanes_);
    store(counts + 1 + kLanes * k, more);
    const Check checked = checkLanes(more, ceiling);
    check.faults |= checked.faults;
    check.blocks += checked.blocks;
  }
  return check;
}

}  // namespace qel
