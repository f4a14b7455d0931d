#include "platform/heap_policy.h"

#include <malloc.h>

namespace qel::platform {

void keepFreedBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

}  // namespace qel::platform
