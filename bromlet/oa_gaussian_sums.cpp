#include "bromlet/oa_gaussian_sums.h"

#include <immintrin.h>

#include <cstring>

#include "bromlet/constants.h"
#include "bromlet/oa_gaussian_blocks.h"

// The lanes are the compiler's portable vector types (element-wise IEEE
// arithmetic). The kernel of four lanes is compiled twice: for the x86-64
// baseline (SSE2) and for AVX2, where a 32-byte vector is one register and
// float-to-double conversions and table lookups have single instructions
// that the generic vector code does not reach. Both give the same bits.
// Processors with AVX-512 run the blocks of sixteen of oa_gaussian_blocks.h
// instead: the four lanes' exact weights cost twice the time there. Nothing
// passes a 32-byte vector by value between functions (it would pass
// differently with and without AVX).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace bromlet::oa_detail {

namespace gauss_baseline {

#include "bromlet/oa_gaussian_vector_types.inc"

// The conversions written in place: without AVX, a function that returns a
// 32-byte vector is passed differently than with it, and GCC says so.
#define widen(f) __builtin_convertvector(f, Doubles)
#define widenMask(m) __builtin_convertvector(m, Longs)
#include "bromlet/oa_gaussian_kernel.inc"
#undef widen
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
  }
  s.count = static_cast<int>(count);
  return s;
}

EstimateSums addGaussianRuns(const EstimatePoints& points, const PointRun* runs, int nRuns, const EstimateQuery& q) {
  static const bool blocks = gaussianBlocksUsable();
  if (blocks) return addGaussianBlocks(points, runs, nRuns, q);
  static const auto addRuns = __builtin_cpu_supports("avx2") ? gauss_avx2::addRuns : gauss_baseline::addRuns;
  GaussianLanes lanes;
  addRuns(points, runs, nRuns, q, ExpValue, lanes);
  return lanes.total();
}

}  // namespace bromlet::oa_detail

#pragma GCC diagnostic pop
