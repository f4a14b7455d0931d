#include "platform/large_page_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <utility>

namespace qel::platform {

namespace {
// The large page of x86-64 and of most other 64-bit systems' defaults.
constexpr uintptr_t kLargePageBytes = uintptr_t{2} << 20;
}  // namespace

void preferLargePages(void* data, size_t bytes) {
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (begin + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
  const uintptr_t end = (begin + bytes) & ~(kLargePageBytes - 1);
  // Nothing where no whole large page fits: the mapping is left as it is.
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

LargePageBlock::LargePageBlock(size_t bytes) {
  if (bytes == 0) return;
  // A block of a large page or more is whole large pages from a large
  // page's boundary: every page of it can then be a large one, where one of
  // 4,000,000 bytes got one at most and the rest a fault per small page
  // (975 of them, 10 ms of a sort). A large page more is asked for, and
  // what lies outside the block given back.
  const bool whole = bytes >= kLargePageBytes;
  const size_t mapped = whole ? (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1) : bytes;
  const size_t slack = whole ? kLargePageBytes : 0;
  void* at = ::mmap(nullptr, mapped + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  const auto begin = reinterpret_cast<uintptr_t>(at);
  const uintptr_t start = whole ? (begin + kLargePageBytes - 1) & ~(kLargePageBytes - 1) : begin;
  if (start > begin) ::munmap(at, start - begin);
  if (const uintptr_t after = slack - (start - begin); after > 0)
    ::munmap(reinterpret_cast<void*>(start + mapped), after);
  preferLargePages(reinterpret_cast<void*>(start), mapped);
  data_ = reinterpret_cast<unsigned char*>(start);
  size_ = bytes;
  mappedBytes_ = mapped;
}

void LargePageBlock::release() {
  if (data_) ::munmap(data_, mappedBytes_);
  data_ = nullptr;
  size_ = 0;
  mappedBytes_ = 0;
}

LargePageBlock::~LargePageBlock() { release(); }

LargePageBlock::LargePageBlock(LargePageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0)) {}

LargePageBlock& LargePageBlock::operator=(LargePageBlock&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mappedBytes_ = std::exchange(other.mappedBytes_, 0);
  }
  return *this;
}

}  // namespace qel::platform
