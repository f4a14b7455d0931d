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
  void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  preferLargePages(at, bytes);
  data_ = static_cast<unsigned char*>(at);
  size_ = bytes;
}

void LargePageBlock::release() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

LargePageBlock::~LargePageBlock() { release(); }

LargePageBlock::LargePageBlock(LargePageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LargePageBlock& LargePageBlock::operator=(LargePageBlock&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace qel::platform
