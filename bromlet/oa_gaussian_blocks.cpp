#include "bromlet/oa_gaussian_blocks.h"

#include <immintrin.h>

#include <cstdint>

#include "bromlet/constants.h"
#include "bromlet/oa_detail.h"

// The vectors are the compiler's portable types, a block of sixteen floats
// or eight doubles to a register; the table lookups, lane masks and masked
// loads are AVX-512 instructions. The compiler contracts nothing into
// fused multiply-adds: the kernel fuses where it means to (fused below).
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

typedef float Floats __attribute__((vector_size(64), aligned(32)));  // the sixteen points of a block
typedef int32_t Ints __attribute__((vector_size(64), aligned(32)));
typedef float Floats8 __attribute__((vector_size(32)));
typedef double Doubles __attribute__((vector_size(64), aligned(32)));  // eight lanes of sums

// The weight table as the blocks read it: e^(-t/10) = below[i] +
// slope[i] (t - i) for i = trunc(t), t in 0..100. Entry 100 and the padding
// to 128 (for whole vector loads) are 0.
struct WeightColumns {
  alignas(64) float below[128] = {};
  alignas(64) float slope[128] = {};
};

const WeightColumns& weightColumns() {
  static const WeightColumns columns = [] {
    WeightColumns c;
    for (int i = 0; i < 100; ++i) {
      c.below[i] = ExpValue[i];
      // Neighbouring entries lie within a factor 2: the difference is exact.
      c.slope[i] = ExpValue[i + 1] - ExpValue[i];
    }
    return c;
  }();
  return columns;
}

// D gathers the distances of a run in float (a handful of terms to a lane)
// first: runD.
struct Sums {
  Doubles W, A, C, D, S1, S2;
  Floats E, runD;
  int64_t count;
};

// The query spread over the lanes; kx, ky turn (ax dx)^2, (ay dy)^2 into the
// squared distances normalised by the largest length scales.
struct Constants {
  Floats xs, ys, ax, ay, kx, ky;
};

[[gnu::always_inline]] inline __mmask16 firstLanes(int n) { return static_cast<__mmask16>(0xffffu >> (16 - n)); }

// from[0..n-1], the other lanes 0; they read no memory.
[[gnu::always_inline]] inline Floats loadFloats(const float* from, int n) {
  return reinterpret_cast<Floats>(_mm512_maskz_loadu_ps(firstLanes(n), from));
}

// -1 where from[j] != 0 (j < n), else 0.
[[gnu::always_inline]] inline Ints loadFlags(const uint8_t* from, int n) {
  // (Masked forms with every lane set here and below: the plain ones trip a
  // false "uninitialized" warning in the compiler's own header.)
  const __m512i flags = _mm512_maskz_cvtepu8_epi32(0xffff, _mm_maskz_loadu_epi8(firstLanes(n), from));
  return reinterpret_cast<Ints>(_mm512_movm_epi32(_mm512_test_epi32_mask(flags, flags)));
}

[[gnu::always_inline]] inline unsigned laneBits(Ints m) { return _mm512_movepi32_mask(reinterpret_cast<__m512i>(m)); }

[[gnu::always_inline]] inline Doubles lowHalf(Floats v) {
  const Floats8 half = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
  return reinterpret_cast<Doubles>(_mm512_maskz_cvtps_pd(0xff, reinterpret_cast<__m256>(half)));
}

[[gnu::always_inline]] inline Doubles highHalf(Floats v) {
  const Floats8 half = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
  return reinterpret_cast<Doubles>(_mm512_maskz_cvtps_pd(0xff, reinterpret_cast<__m256>(half)));
}

// Entries of one column for indices 0..99 by permutes of the column's
// registers: bits 0-4 of an index pick one of the 32 entries of a pair of
// registers, bits 5 and 6 the pair.
[[gnu::always_inline]] inline __m512 pick(const float* column, __m512i index, __mmask16 bit5, __mmask16 bit6) {
  const __m512 low = _mm512_mask_blend_ps(
      bit5, _mm512_permutex2var_ps(_mm512_load_ps(column), index, _mm512_load_ps(column + 16)),
      _mm512_permutex2var_ps(_mm512_load_ps(column + 32), index, _mm512_load_ps(column + 48)));
  const __m512 high = _mm512_mask_blend_ps(
      bit5, _mm512_permutex2var_ps(_mm512_load_ps(column + 64), index, _mm512_load_ps(column + 80)),
      _mm512_maskz_permutexvar_ps(0xffff, index, _mm512_load_ps(column + 96)));
  return _mm512_mask_blend_ps(bit6, low, high);
}

[[gnu::always_inline]] inline void lookup(const WeightColumns& table, Ints i, Floats& below, Floats& slope) {
  const __m512i index = reinterpret_cast<__m512i>(i);
  const __mmask16 bit5 = _mm512_test_epi32_mask(index, _mm512_set1_epi32(32));
  const __mmask16 bit6 = _mm512_test_epi32_mask(index, _mm512_set1_epi32(64));
  below = reinterpret_cast<Floats>(pick(table.below, index, bit5, bit6));
  slope = reinterpret_cast<Floats>(pick(table.slope, index, bit5, bit6));
}

// a b + c rounded once.
[[gnu::always_inline]] inline Doubles fused(Doubles a, Doubles b, Doubles c) {
  return reinterpret_cast<Doubles>(_mm512_fmadd_pd(reinterpret_cast<__m512d>(a), reinterpret_cast<__m512d>(b),
                                                   reinterpret_cast<__m512d>(c)));
}

// The weights of eight points (one half of a block) and their sums, in
// double. A product of two floats is exact in double, so the weight,
// base + rate f, is the sum rounded once whether fused or not; the sums
// take each product fused, rounded once instead of twice.
[[gnu::always_inline]] inline void addHalf(Doubles base, Doubles rate, Doubles f, Doubles v, Doubles wt, Sums& s) {
  const Doubles w = fused(rate, f, base);
  s.W += w;
  s.A = fused(wt, w, s.A);
  s.C = fused(v * wt, w, s.C);
  s.S1 += v;
  s.S2 = fused(v, v, s.S2);
}

// The n <= 16 points from at of the arrays, one to a lane.
[[gnu::always_inline]] inline void addBlock(const EstimatePoints& p, int at, int n, const Constants& k,
                                            const WeightColumns& table, Sums& s) {
  // (ax dx)^2 with dx = |xs - x| in the four lanes: the sign of dx does not
  // change the square.
  const Floats px = k.ax * (k.xs - loadFloats(p.xScaled + at, n));
  const Floats py = k.ay * (k.ys - loadFloats(p.yScaled + at, n));
  const Floats rx = px * px, ry = py * py;
  const Floats d2 = rx + ry;
  const Ints reach = (d2 < 10.0f) & loadFlags(p.inUse + at, n);
  const unsigned reachBits = laneBits(reach);
  // A block whose points are all out of reach adds nothing (the corners of
  // the search box and the ends of its rows).
  if (reachBits == 0) return;
  // e^(-d2) interpolated in the table; points out of reach look up entry 0.
  const Floats zero = {};
  const Floats t = reach ? 10.0f * d2 : zero;
  const Ints i = __builtin_convertvector(t, Ints);
  const Floats f = t - __builtin_convertvector(i, Floats);
  Floats below, slope;
  lookup(table, i, below, slope);
  // The four lanes weigh below (1 - f) + above f, the products exact in
  // double and their sum rounded once. From entry 1 on, t has no bits finer
  // than 2^-23, so 1 - f is exact in float and the sum is below + slope f,
  // the same number rounded the same way. Within entry 0, 1 - f rounds, and
  // below is 1: the sum is (1 - f) + above f. Points out of reach add zeros:
  // their inputs are cleared (not multiplied by 0, which an infinite weight
  // would turn into NaN).
  const Ints first = i == 0;
  const Floats base = reach ? (first ? 1.0f - f : below) : zero;
  const Floats rate = reach ? (first ? zero + table.below[1] : slope) : zero;
  const Floats v = reach ? loadFloats(p.value + at, n) : zero;
  const Floats wt = reach ? loadFloats(p.weight + at, n) : zero;
  addHalf(lowHalf(base), lowHalf(rate), lowHalf(f), lowHalf(v), lowHalf(wt), s);
  addHalf(highHalf(base), highHalf(rate), highHalf(f), highHalf(v), highHalf(wt), s);
  s.runD += reach ? rx * k.kx + ry * k.ky : zero;
  s.E += reach ? loadFloats(p.error + at, n) : zero;
  s.count += __builtin_popcount(reachBits);
}

}  // namespace gauss_blocks

EstimateSums addGaussianBlocks(const EstimatePoints& p, const PointRun* runs, int nRuns, const EstimateQuery& q) {
  using namespace gauss_blocks;
  const WeightColumns& table = weightColumns();
  const Floats zero = {};
  // (dx / maxLength)^2 = (ax dx)^2 (invX / ax)^2.
  const double perAx = double(q.invX) / q.ax, perAy = double(q.invY) / q.ay;
  const Constants k{zero + q.xs, zero + q.ys, zero + q.ax, zero + q.ay, zero + static_cast<float>(perAx * perAx),
                    zero + static_cast<float>(perAy * perAy)};
  Sums s{};
  for (int r = 0; r < nRuns; ++r) {
    const int last = runs[r].last;
    int at = runs[r].first;
    for (; at + 15 <= last; at += 16) addBlock(p, at, 16, k, table, s);
    if (at <= last) addBlock(p, at, last - at + 1, k, table, s);
    s.D += lowHalf(s.runD);
    s.D += highHalf(s.runD);
    s.runD = zero;
  }
  // The lanes added up in order.
  EstimateSums total;
  for (int j = 0; j < 8; ++j) {
    total.W += s.W[j];
    total.A += s.A[j];
    total.C += s.C[j];
    total.D += s.D[j];
    total.S1 += s.S1[j];
    total.S2 += s.S2[j];
  }
  for (int j = 0; j < 16; ++j) total.E += s.E[j];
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
