#include "platform/heap_policy.h"

#include <malloc.h>

namespace qel::platform {

namespace {
constexpr int kKeptBlockBytes = 32 << 20;
constexpr int kKeptTopBytes = 64 << 20;
}  // namespace

// The heap is left in the system's small pages, most of its blocks being
// small; the few arrays over all stations of a large collection ask for
// large pages themselves (platform/large_page_block.h).
void keepFreedBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
  mallopt(M_TOP_PAD, kKeptTopBytes);
}

}  // namespace qel::platform
