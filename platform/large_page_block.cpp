#include "platform/large_page_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <utility>

namespace qel::platform {

namespace {
constexpr size_t kLargePage = LargePageBlock::kLargePageBytes;
size_t largePagesFor(size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }
}  // namespace

LargePageBlock::LargePageBlock(size_t bytes) {
  if (bytes == 0) return;
  // One large page more than needed, so that the block can start on one.
  const size_t mappingSize = largePagesFor(bytes) + kLargePage;
  void* at = ::mmap(nullptr, mappingSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  mapping_ = at;
  mappingSize_ = mappingSize;
  const auto start = largePagesFor(reinterpret_cast<uintptr_t>(at));
  data_ = reinterpret_cast<unsigned char*>(start);
  size_ = bytes;
  // Only advice: without large pages the block is made of small ones.
  ::madvise(data_, largePagesFor(bytes), MADV_HUGEPAGE);
}

void LargePageBlock::release() {
  if (mapping_) ::munmap(mapping_, mappingSize_);
  mapping_ = nullptr;
  mappingSize_ = 0;
  data_ = nullptr;
  size_ = 0;
}

LargePageBlock::~LargePageBlock() { release(); }

LargePageBlock::LargePageBlock(LargePageBlock&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

LargePageBlock& LargePageBlock::operator=(LargePageBlock&& other) noexcept {
  if (this != &other) {
    release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingSize_ = std::exchange(other.mappingSize_, 0);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace qel::platform
