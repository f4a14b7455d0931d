#include "platform/heap_policy.h"

#include <malloc.h>

namespace qel::platform {

namespace {
constexpr int kKeptBlockBytes = 32 << 20;
constexpr int kKeptTopBytes = 64 << 20;
}  // namespace

// The heap is left in the system's small pages: on a virtual machine that
// hands free memory back to its host in whole large pages, a large page is
// always one the host took away, and its first touch cost several times
// that of the small pages the system freed lately (a first sort of a large
// collection spent a quarter of its time clearing them).
void keepFreedBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
  mallopt(M_TOP_PAD, kKeptTopBytes);
}

}  // namespace qel::platform
