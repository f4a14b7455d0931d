#include "bromlet/oa_gaussian_blocks.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "bromlet/constants.h"
#include "bromlet/oa_detail.h"

// A block of sixteen floats or eight doubles to a register, in AVX-512
// intrinsics: lane masks, masked loads (a partial block reads no memory
// beyond its points) and table look-ups in registers. The compiler
// contracts nothing into fused multiply-adds: the kernel fuses where it
// means to.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"))), apply_to = function)
#pragma clang fp contract(off)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw")
#pragma GCC optimize("fp-contract=off")
#endif

namespace bromlet::oa_detail {

// (Named: a unity build puts other files' helpers beside these.)
namespace gauss_blocks {

// The weight table as the blocks look it up, sixteen entries to a register:
// e^(-t/10) = below[i] + slope[i] (t - i) for i = trunc(t), t in 0..100.
// Entry 100 and those beyond are 0. Every entry is a float, and so is every
// slope (neighbouring entries lie within a factor 2: their difference is
// exact), so the lanes take them as floats and widen them to double
// exactly. In registers rather than gathered from memory: a gather loads
// lane by lane, and on some processors took a third of the sums' time.
constexpr int kTableRegisters = 8;
struct WeightRegisters {
  __m512 below[kTableRegisters];
  __m512 slope[kTableRegisters];
};

struct WeightColumns {
  alignas(64) float below[16 * kTableRegisters] = {};
  alignas(64) float slope[16 * kTableRegisters] = {};
};

const WeightColumns& weightColumns() {
  static const WeightColumns columns = [] {
    WeightColumns c;
    for (int i = 0; i < 100; ++i) {
      c.below[i] = ExpValue[i];
      c.slope[i] = ExpValue[i + 1] - ExpValue[i];
    }
    return c;
  }();
  return columns;
}

WeightRegisters weightRegisters() {
  const WeightColumns& c = weightColumns();
  WeightRegisters r;
  for (int k = 0; k < kTableRegisters; ++k) {
    r.below[k] = _mm512_load_ps(c.below + 16 * k);
    r.slope[k] = _mm512_load_ps(c.slope + 16 * k);
  }
  return r;
}

// Entry i of each lane (0 <= i < 128) of a table of eight registers: each
// pair of registers gives thirty-two entries, bits 5 and 6 of i choose the
// pair.
struct TableIndex {
  __m512i i;
  __mmask16 bit5, bit6;
};
[[gnu::always_inline]] inline __m512 lookUp(const __m512 (&table)[kTableRegisters], const TableIndex& at) {
  const __m512 first = _mm512_permutex2var_ps(table[0], at.i, table[1]);
  const __m512 second = _mm512_permutex2var_ps(table[2], at.i, table[3]);
  const __m512 third = _mm512_permutex2var_ps(table[4], at.i, table[5]);
  const __m512 fourth = _mm512_permutex2var_ps(table[6], at.i, table[7]);
  return _mm512_mask_mov_ps(_mm512_mask_mov_ps(first, at.bit5, second), at.bit6,
                            _mm512_mask_mov_ps(third, at.bit5, fourth));
}

// Eight lanes of double sums (lane j takes points j and j + 8 of every
// block). D gathers the distances of a run in float (a handful of terms to
// a lane) first: runD.
struct Sums {
  __m512d W, A, C, D, S1, S2;
  __m512 E, runD;
  int64_t count;
};

// The query spread over the lanes; kx, ky turn (ax dx)^2, (ay dy)^2 into the
// squared distances normalised by the largest length scales.
struct Constants {
  __m512 xs, ys, ax, ay, kx, ky;
};

[[gnu::always_inline]] inline __mmask16 firstLanes(int n) { return static_cast<__mmask16>(0xffffu >> (16 - n)); }

// (Masked forms with every lane set here and below: the plain ones trip a
// false "uninitialized" warning in the compiler's own header.)
[[gnu::always_inline]] inline __m512d toDoubles(__m256 v) { return _mm512_maskz_cvtps_pd(0xff, v); }
// The lower eight lanes (the compiler's casts to them trip the same warning).
[[gnu::always_inline]] inline __m256 lowerEight(__m512 v) {
  typedef float Sixteen __attribute__((vector_size(64)));
  const Sixteen all = reinterpret_cast<Sixteen>(v);
  return reinterpret_cast<__m256>(__builtin_shufflevector(all, all, 0, 1, 2, 3, 4, 5, 6, 7));
}
[[gnu::always_inline]] inline __m512d lowHalf(__m512 v) { return toDoubles(lowerEight(v)); }
[[gnu::always_inline]] inline __m256 upperEight(__m512 v) { return _mm512_maskz_extractf32x8_ps(0xff, v, 1); }
[[gnu::always_inline]] inline __m512d highHalf(__m512 v) { return toDoubles(upperEight(v)); }

// Where the lanes of a block come from. A run gives up to sixteen
// neighbouring points; lanes not set are 0 and read no memory.
struct RunLanes {
  int at;
  __mmask16 lanes;

  [[gnu::always_inline]] __m512 floats(const float* a) const { return _mm512_maskz_loadu_ps(lanes, a + at); }
  [[gnu::always_inline]] __mmask16 flagged(const uint8_t* a) const {
    const __m128i flags = _mm_maskz_loadu_epi8(lanes, a + at);
    return _mm_test_epi8_mask(flags, flags);
  }
  // The lanes set in `keep` of the lower and upper eight, as doubles, the
  // others 0 (straight from memory: no conversion of the whole block).
  [[gnu::always_inline]] __m512d lowDoubles(const float* a, __mmask8 keep) const {
    return toDoubles(_mm256_maskz_loadu_ps(keep, a + at));
  }
  [[gnu::always_inline]] __m512d highDoubles(const float* a, __mmask8 keep) const {
    return toDoubles(_mm256_maskz_loadu_ps(keep, a + at + 8));
  }
};

// The last points of one run (lanes 0..k-1, from at) and the first of the
// next (lanes k.., from next): without it, every run would end in a block
// of a few lanes.
struct StitchedLanes {
  int at, k, next;  // k: the lanes of the first run
  __mmask16 tail, head;

  [[gnu::always_inline]] __m512 floats(const float* a) const {
    return _mm512_mask_expandloadu_ps(_mm512_maskz_loadu_ps(tail, a + at), head, a + next);
  }
  [[gnu::always_inline]] __mmask16 flagged(const uint8_t* a) const {
    const __m128i ending = _mm_maskz_loadu_epi8(tail, a + at);
    const __m128i starting = _mm_maskz_loadu_epi8(static_cast<__mmask16>(head >> k), a + next);
    return static_cast<__mmask16>(_mm_test_epi8_mask(ending, ending) | (_mm_test_epi8_mask(starting, starting) << k));
  }
  [[gnu::always_inline]] __m512d lowDoubles(const float* a, __mmask8 keep) const {
    return _mm512_maskz_cvtps_pd(keep, lowerEight(floats(a)));
  }
  [[gnu::always_inline]] __m512d highDoubles(const float* a, __mmask8 keep) const {
    return _mm512_maskz_cvtps_pd(keep, upperEight(floats(a)));
  }
};

// The table entries of eight points in a block, one to a lane.
struct Entries {
  __m512d base, rate;
};

// The weights of one half of a block (eight points, reach their lanes)
// and their sums. A product of two floats is exact in double, so the
// weight, base + rate f, is the sum rounded once whether fused or not; the
// sums take each product fused, rounded once instead of twice.
[[gnu::always_inline]] inline void addHalf(__mmask8 reach, const Entries& e, __m512d f, __m512d v, __m512d wt,
                                           Sums& s) {
  // Out of reach a lane weighs 0: its value and weight were loaded as 0,
  // so an infinite weight elsewhere in the arrays adds no NaN.
  const __m512d w = _mm512_maskz_fmadd_pd(reach, e.rate, f, e.base);
  s.W = _mm512_add_pd(s.W, w);
  s.A = _mm512_fmadd_pd(wt, w, s.A);
  s.C = _mm512_fmadd_pd(_mm512_mul_pd(v, wt), w, s.C);
  s.S1 = _mm512_add_pd(s.S1, v);
  s.S2 = _mm512_fmadd_pd(v, v, s.S2);
}

// The four lanes weigh below (1 - f) + above f, the products exact in
// double and their sum rounded once. From entry 1 on, t has no bits finer
// than 2^-23, so 1 - f is exact in float and the sum is below + slope f,
// the same number rounded the same way. Within entry 0, 1 - f rounds, and
// below is 1: the sum is (1 - f) + above f. (Few blocks come that close to
// the estimate: a branch costs less than the conversions.)
[[gnu::always_inline]] inline void weighWithinFirstEntry(__mmask16 first, __m512 f, Entries& low, Entries& high) {
  const __m512 oneMinusF = _mm512_sub_ps(_mm512_set1_ps(1.0f), f);
  const __m512d above = _mm512_set1_pd(ExpValue[1]);
  const __mmask8 firstLow = static_cast<__mmask8>(first), firstHigh = static_cast<__mmask8>(first >> 8);
  low.base = _mm512_mask_cvtps_pd(low.base, firstLow, lowerEight(oneMinusF));
  high.base = _mm512_mask_cvtps_pd(high.base, firstHigh, upperEight(oneMinusF));
  low.rate = _mm512_mask_mov_pd(low.rate, firstLow, above);
  high.rate = _mm512_mask_mov_pd(high.rate, firstHigh, above);
}

// The points of one block, one to a lane.
template <typename Lanes>
[[gnu::always_inline]] inline void addBlock(const EstimatePoints& p, const Lanes& from, const Constants& k,
                                            const WeightRegisters& table, Sums& s) {
  // (ax dx)^2 with dx = |xs - x| in the four lanes: the sign of dx does not
  // change the square.
  const __m512 px = _mm512_mul_ps(k.ax, _mm512_sub_ps(k.xs, from.floats(p.xScaled)));
  const __m512 py = _mm512_mul_ps(k.ay, _mm512_sub_ps(k.ys, from.floats(p.yScaled)));
  const __m512 rx = _mm512_mul_ps(px, px), ry = _mm512_mul_ps(py, py);
  const __m512 d2 = _mm512_add_ps(rx, ry);
  const __mmask16 reach = _mm512_mask_cmp_ps_mask(from.flagged(p.inUse), d2, _mm512_set1_ps(10.0f), _CMP_LT_OQ);
  // A block whose points are all out of reach adds nothing (the corners of
  // the search box and the ends of its rows).
  if (reach == 0) return;
  // e^(-d2) interpolated in the table; points out of reach look up entry 0.
  const __m512 t = _mm512_maskz_mul_ps(reach, d2, _mm512_set1_ps(10.0f));
  const __m512i i = _mm512_maskz_cvttps_epi32(0xffff, t);
  const __m512 f = _mm512_reduce_ps(t, _MM_FROUND_TO_ZERO);  // t - trunc(t), exact
  const TableIndex at{i, _mm512_test_epi32_mask(i, _mm512_set1_epi32(32)),
                      _mm512_test_epi32_mask(i, _mm512_set1_epi32(64))};
  const __m512 below = lookUp(table.below, at), slope = lookUp(table.slope, at);
  Entries low{lowHalf(below), lowHalf(slope)};
  Entries high{highHalf(below), highHalf(slope)};
  const __mmask16 first = _mm512_mask_cmpeq_epi32_mask(reach, i, _mm512_setzero_si512());
  if (first != 0) weighWithinFirstEntry(first, f, low, high);
  const __mmask8 reachLow = static_cast<__mmask8>(reach), reachHigh = static_cast<__mmask8>(reach >> 8);
  addHalf(reachLow, low, lowHalf(f), from.lowDoubles(p.value, reachLow), from.lowDoubles(p.weight, reachLow), s);
  addHalf(reachHigh, high, highHalf(f), from.highDoubles(p.value, reachHigh), from.highDoubles(p.weight, reachHigh),
          s);
  s.runD = _mm512_mask3_fmadd_ps(rx, k.kx, s.runD, reach);
  s.runD = _mm512_mask3_fmadd_ps(ry, k.ky, s.runD, reach);
  s.E = _mm512_mask_add_ps(s.E, reach, s.E, from.floats(p.error));
  s.count += __builtin_popcount(reach);
}

// The lanes of v added up pairwise, in registers.
[[gnu::always_inline]] inline double laneTotal(__m512d v) {
  typedef double Eight __attribute__((vector_size(64)));
  typedef double Four __attribute__((vector_size(32)));
  typedef double Two __attribute__((vector_size(16)));
  const Eight all = reinterpret_cast<Eight>(v);
  const Four four = __builtin_shufflevector(all, all, 0, 1, 2, 3) + __builtin_shufflevector(all, all, 4, 5, 6, 7);
  const Two two = __builtin_shufflevector(four, four, 0, 1) + __builtin_shufflevector(four, four, 2, 3);
  return two[0] + two[1];
}

}  // namespace gauss_blocks

EstimateSums addGaussianBlocks(const EstimatePoints& p, const PointRun* runs, int nRuns, const EstimateQuery& q) {
  using namespace gauss_blocks;
  const WeightRegisters table = weightRegisters();
  // (dx / maxLength)^2 = (ax dx)^2 (invX / ax)^2.
  const double perAx = double(q.invX) / q.ax, perAy = double(q.invY) / q.ay;
  const Constants k{_mm512_set1_ps(q.xs),
                    _mm512_set1_ps(q.ys),
                    _mm512_set1_ps(q.ax),
                    _mm512_set1_ps(q.ay),
                    _mm512_set1_ps(static_cast<float>(perAx * perAx)),
                    _mm512_set1_ps(static_cast<float>(perAy * perAy))};
  const __m512d zero = _mm512_setzero_pd();
  Sums s{zero, zero, zero, zero, zero, zero, _mm512_setzero_ps(), _mm512_setzero_ps(), 0};
  int at = nRuns > 0 ? runs[0].first : 0;
  for (int r = 0; r < nRuns; ++r) {
    const int last = runs[r].last;
    for (; at + 15 <= last; at += 16) addBlock(p, RunLanes{at, 0xffff}, k, table, s);
    const int left = last - at + 1;  // fewer than a block
    if (r + 1 == nRuns) {
      if (left > 0) addBlock(p, RunLanes{at, firstLanes(left)}, k, table, s);
    } else if (left > 0) {
      // The next run fills the block as far as it reaches.
      const PointRun& next = runs[r + 1];
      const int fill = std::min(16 - left, next.last - next.first + 1);
      const __mmask16 tail = firstLanes(left), head = static_cast<__mmask16>(firstLanes(left + fill) & ~tail);
      addBlock(p, StitchedLanes{at, left, next.first, tail, head}, k, table, s);
      at = next.first + fill;
    } else {
      at = runs[r + 1].first;
    }
    s.D = _mm512_add_pd(s.D, lowHalf(s.runD));
    s.D = _mm512_add_pd(s.D, highHalf(s.runD));
    s.runD = _mm512_setzero_ps();
  }
  EstimateSums total;
  total.W = laneTotal(s.W);
  total.A = laneTotal(s.A);
  total.C = laneTotal(s.C);
  total.D = laneTotal(s.D);
  total.S1 = laneTotal(s.S1);
  total.S2 = laneTotal(s.S2);
  total.E = laneTotal(lowHalf(s.E)) + laneTotal(highHalf(s.E));
  total.count = static_cast<int>(s.count);
  return total;
}

}  // namespace bromlet::oa_detail

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#pragma GCC diagnostic pop

// (Compiled for the baseline: it runs before anyone knows the processor.)
namespace bromlet::oa_detail {

// The address sanitizer's stack layout does not keep the 64-byte alignment
// the compiler gives locals of AVX-512 code: sanitized builds run the four
// lanes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool gaussianBlocksUsable() {
  return !kSanitized && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
}

}  // namespace bromlet::oa_detail
