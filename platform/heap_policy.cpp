#include "platform/heap_policy.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/large_page_block.h"

namespace qel::platform {

namespace {

constexpr int kKeptBlockBytes = 32 << 20;
constexpr int kKeptTopBytes = 64 << 20;

// Grows the heap's top by kKeptTopBytes now (address space only, no
// memory) and asks for large pages there, where the system makes them on
// request: the canvases, pictures, ink copies, station buffers and map
// layer tables of a first view then fault in per 2 MB instead of per 4 KB,
// whose traps on a virtual machine cost more than drawing into them (a
// first view with an empty cache took 1500 of them, some 15 us each). The
// pad keeps the top that large when blocks are freed, so the advised range
// stays the heap's; what the heap grows by later stays in small pages (the
// sort's arrays over all stations ask for large pages of their own).
void growHeapInLargePages() {
  // A block beyond what lies free at the top makes malloc grow the heap now
  // (kept in a volatile so that the compiler does not drop the pair of
  // calls); freed, it joins the top again.
  void* volatile block = std::malloc(mallinfo2().keepcost + (size_t{1} << 20));
  std::free(block);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  const size_t top = mallinfo2().keepcost;
  preferLargePages(reinterpret_cast<void*>(end - top), top);
}

}  // namespace

void keepFreedBlocksInHeap() {
  mallopt(M_MMAP_THRESHOLD, kKeptBlockBytes);
  mallopt(M_TRIM_THRESHOLD, kKeptTopBytes);
  mallopt(M_TOP_PAD, kKeptTopBytes);
  growHeapInLargePages();
}

}  // namespace qel::platform
