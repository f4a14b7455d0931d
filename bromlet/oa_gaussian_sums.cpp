#include "bromlet/oa_gaussian_sums.h"

#include <immintrin.h>

#include <cstring>

// The lanes are the compiler's portable vector types (element-wise IEEE
// arithmetic). The kernel is compiled three times: for the x86-64 baseline
// (SSE2); for AVX2, where a 32-byte vector is one register and
// float-to-double conversions and table lookups have single instructions
// that the generic vector code does not reach; and for AVX-512, whose
// 32 registers hold the sums and constants of blocks of eight points (AVX2
// would spill them to the stack on every block). All give the
// same bits; the widest one the processor has runs. Nothing passes a 32-byte
// vector by value between functions (it would pass differently with and
// without AVX).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace bromlet::oa_detail {

namespace gauss_baseline {

#include "bromlet/oa_gaussian_vector_types.inc"

constexpr bool kEightWide = false;
// The conversions written in place: without AVX, a function that returns a
// 32-byte vector is passed differently than with it, and GCC says so.
#define widen(f) __builtin_convertvector(f, Doubles)
#define widenEight(f) __builtin_convertvector(f, Doubles8)
#define widenMask(m) __builtin_convertvector(m, Longs)
#include "bromlet/oa_gaussian_kernel.inc"
#undef widen
#undef widenEight
#undef widenMask

}  // namespace gauss_baseline

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace gauss_avx2 {

#include "bromlet/oa_gaussian_vector_types.inc"

constexpr bool kEightWide = false;
[[gnu::always_inline]] inline Doubles widen(Floats f) { return reinterpret_cast<Doubles>(_mm256_cvtps_pd(f)); }
[[gnu::always_inline]] inline Doubles8 widenEight(Floats8 f) { return __builtin_convertvector(f, Doubles8); }
[[gnu::always_inline]] inline Longs widenMask(Ints m) {
  return reinterpret_cast<Longs>(_mm256_cvtepi32_epi64(reinterpret_cast<__m128i>(m)));
}
// (Four loads: faster than the gather instruction on the processors at hand.)
#include "bromlet/oa_gaussian_kernel.inc"

}  // namespace gauss_avx2

#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx512vl,avx512dq"))), apply_to = function)
#pragma clang fp contract(off)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq")
#pragma GCC optimize("fp-contract=off")
#endif
// (AVX-512 brings fused multiply-add, which rounds once where the other
// builds round twice: contraction is off.)

namespace gauss_avx512 {

#include "bromlet/oa_gaussian_vector_types.inc"

constexpr bool kEightWide = true;
[[gnu::always_inline]] inline Doubles widen(Floats f) { return reinterpret_cast<Doubles>(_mm256_cvtps_pd(f)); }
[[gnu::always_inline]] inline Doubles8 widenEight(Floats8 f) {
  // (The masked form with every lane set: the plain one trips a false
  // "uninitialized" warning in the compiler's own header.)
  return reinterpret_cast<Doubles8>(_mm512_maskz_cvtps_pd(0xff, reinterpret_cast<__m256>(f)));
}
[[gnu::always_inline]] inline Longs widenMask(Ints m) {
  return reinterpret_cast<Longs>(_mm256_cvtepi32_epi64(reinterpret_cast<__m128i>(m)));
}
#include "bromlet/oa_gaussian_kernel.inc"

}  // namespace gauss_avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

EstimateSums GaussianLanes::total() const {
  EstimateSums s;
  for (int j = 0; j < 4; ++j) {
    s.W += W[j];
    s.A += A[j];
    s.C += C[j];
    s.D += D[j];
    s.S1 += S1[j];
    s.S2 += S2[j];
    s.E += E[j];
  }
  s.count = static_cast<int>(count);
  return s;
}

// The address sanitizer's stack layout does not keep the 64-byte alignment
// the compiler gives the AVX-512 kernel's locals: sanitized builds run the
// AVX2 kernel, which gives the same bits.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAvx512Usable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAvx512Usable = false;
#else
constexpr bool kAvx512Usable = true;
#endif
#else
constexpr bool kAvx512Usable = true;
#endif

void addGaussianRuns(const EstimatePoints& points, const PointRun* runs, int nRuns, const EstimateQuery& q,
                     const float* table, GaussianLanes& lanes) {
  static const auto addRuns = kAvx512Usable && __builtin_cpu_supports("avx512vl") &&
                                      __builtin_cpu_supports("avx512dq")
                                  ? gauss_avx512::addRuns
                              : __builtin_cpu_supports("avx2") ? gauss_avx2::addRuns
                                                               : gauss_baseline::addRuns;
  addRuns(points, runs, nRuns, q, table, lanes);
}

}  // namespace bromlet::oa_detail

#pragma GCC diagnostic pop
