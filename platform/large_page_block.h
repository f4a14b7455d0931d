#pragma once
// Memory for a large block, made of the system's large pages where it
// offers them. The first touch of every page costs a fault, on a virtual
// machine a dear one; a large page takes the faults of hundreds of small
// ones in one.
#include <cstddef>

namespace qel::platform {

class LargePageBlock {
 public:
  static constexpr size_t kLargePageBytes = size_t{2} << 20;

  LargePageBlock() = default;
  // bytes of memory, not yet touched; data() null when there is none to have.
  explicit LargePageBlock(size_t bytes);
  ~LargePageBlock();
  LargePageBlock(LargePageBlock&& other) noexcept;
  LargePageBlock& operator=(LargePageBlock&& other) noexcept;
  LargePageBlock(const LargePageBlock&) = delete;
  LargePageBlock& operator=(const LargePageBlock&) = delete;

  unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void release();

  void* mapping_ = nullptr;  // data_ lies in it, at a large page's start
  size_t mappingSize_ = 0;
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qel::platform
