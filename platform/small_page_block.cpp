/*
 * Maps private anonymous memory for a single owner: a move hands the mapping on and leaves the
 * source empty, and the destructor unmaps it.
 */
#include "platform/small_page_block.h"

#include <sys/mman.h>

#include <utility>

namespace qel::platform {

SmallPageBlock::SmallPageBlock(size_t bytes) {
  // mmap fails on a length of 0. Both early returns leave data_ null, which release() skips.
  if (bytes == 0) return;
  void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) return;
  // Where the system makes large pages unasked, too.
  ::madvise(at, bytes, MADV_NOHUGEPAGE);
  data_ = static_cast<unsigned char*>(at);
  size_ = bytes;
}

void SmallPageBlock::release() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

SmallPageBlock::~SmallPageBlock() { release(); }

SmallPageBlock::SmallPageBlock(SmallPageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SmallPageBlock& SmallPageBlock::operator=(SmallPageBlock&& other) noexcept {
  // Without this test a self-move would unmap the very memory it keeps.
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace qel::platform
