#pragma once
// The processor's own record of whether the upper halves of its vector
// registers are in use (XGETBV with ECX = 1, bit 2 of XINUSE), and a way to
// put them in use: what a test of code that clears them reads and sets.
#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace qel::test {

// Whether this processor has the halves and tells whether they are in use.
inline bool vectorUpperStateReadable() {
#if defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__builtin_cpu_supports("avx") || !__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx)) return false;
  return (eax & (1u << 2)) != 0;
#else
  return false;
#endif
}

// Only where vectorUpperStateReadable().
inline bool vectorUpperHalvesInUse() {
#if defined(__x86_64__)
  uint32_t low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return (low & (1u << 2)) != 0;
#else
  return false;
#endif
}

// As an AVX instruction on 32-byte registers leaves them, and as Qt's AVX2
// fills return. Only where vectorUpperStateReadable().
inline void putVectorUpperHalvesInUse() {
#if defined(__x86_64__)
  __asm__ volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
#endif
}

}  // namespace qel::test
