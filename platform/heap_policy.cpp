#include "platform/heap_policy.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace qel::platform {

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
constexpr size_t kHugeHeap = size_t{64} << 20;

// Extends the heap's top by kHugeHeap at once (address space only, no
// memory) and asks the kernel to back it with huge pages where it offers
// them on request: the canvases, kept pictures and station buffers a first
// view fills then take one page fault per 2 MB instead of one per 4 KB,
// which on a virtual machine cost more than drawing into them. Where huge
// pages are off or unknown the advice changes nothing; the pad also keeps
// the top that large when blocks are freed, so the advised range stays the
// heap's.
void growHeapOnHugePages() {
  mallopt(M_TOP_PAD, static_cast<int>(kHugeHeap));
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  // A block beyond what the top holds makes malloc grow the heap now (kept
  // in a volatile so that the compiler does not drop the pair of calls).
  void* volatile block = std::malloc(kHugePage);
  std::free(block);
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  const uintptr_t first = (before + kHugePage - 1) & ~(kHugePage - 1), last = after & ~(kHugePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

void keepFreedBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  growHeapOnHugePages();
}

}  // namespace qel::platform
