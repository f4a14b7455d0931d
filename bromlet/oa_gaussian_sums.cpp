#include "bromlet/oa_gaussian_sums.h"

#include <immintrin.h>

#include <cstring>

// The lanes are the compiler's portable vector types (element-wise IEEE
// arithmetic). The kernel is compiled twice: for the x86-64 baseline (SSE2)
// and for AVX2, where a 32-byte vector is one register and float-to-double
// conversions and table lookups have single instructions that the generic
// vector code does not reach. Both give the same bits; the AVX2 one runs
// where the processor has it. Nothing passes a 32-byte vector by value
// between functions (it would pass differently with and without AVX).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace bromlet::oa_detail {

namespace gauss_baseline {

typedef float Floats __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(16)));
typedef double Doubles __attribute__((vector_size(32)));
typedef int64_t Longs __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Doubles widen(Floats f) { return __builtin_convertvector(f, Doubles); }
[[gnu::always_inline]] inline Longs widenMask(Ints m) { return __builtin_convertvector(m, Longs); }
#include "bromlet/oa_gaussian_kernel.inc"

}  // namespace gauss_baseline

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

namespace gauss_avx2 {

typedef float Floats __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(16)));
typedef double Doubles __attribute__((vector_size(32)));
typedef int64_t Longs __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Doubles widen(Floats f) { return reinterpret_cast<Doubles>(_mm256_cvtps_pd(f)); }
[[gnu::always_inline]] inline Longs widenMask(Ints m) {
  return reinterpret_cast<Longs>(_mm256_cvtepi32_epi64(reinterpret_cast<__m128i>(m)));
}
// (Four loads: faster than the gather instruction on the processors at hand.)
#include "bromlet/oa_gaussian_kernel.inc"

}  // namespace gauss_avx2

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
    s.count += static_cast<int>(count[j]);
  }
  return s;
}

void addGaussianRun(const EstimatePoints& points, int first, int last, const EstimateQuery& q, const float* table,
                    GaussianLanes& lanes) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    gauss_avx2::addRun(points, first, last, q, table, lanes);
  else
    gauss_baseline::addRun(points, first, last, q, table, lanes);
}

}  // namespace bromlet::oa_detail

#pragma GCC diagnostic pop
