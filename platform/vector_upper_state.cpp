#include "platform/vector_upper_state.h"

namespace qel::platform {

// Not inlined: a caller compiled for AVX must see a call, across which it
// keeps no vector register.
[[gnu::noinline]] void clearVectorUpperState() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool hasUpperHalves = __builtin_cpu_supports("avx");
  if (hasUpperHalves) __asm__ volatile("vzeroupper");
#endif
}

}  // namespace qel::platform
