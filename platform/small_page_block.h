#pragma once
// Memory for a large block that a pass fills once, in a mapping of its own
// and in the system's small pages, given back to the system as soon as it is
// dropped. On a virtual machine that hands free memory back to its host,
// only whole large pages are handed back, so a large page is always memory
// the host has taken away: its first touch costs the host a fault for each
// of its small pages, several times what small pages the system freed
// lately cost (16 MB: 55 ms in large pages against 10 ms in small ones).
#include <cstddef>

namespace qel::platform {

class SmallPageBlock {
 public:
  SmallPageBlock() = default;
  // bytes of memory, not yet touched; data() null when there is none to have.
  explicit SmallPageBlock(size_t bytes);
  ~SmallPageBlock();
  SmallPageBlock(SmallPageBlock&& other) noexcept;
  SmallPageBlock& operator=(SmallPageBlock&& other) noexcept;
  SmallPageBlock(const SmallPageBlock&) = delete;
  SmallPageBlock& operator=(const SmallPageBlock&) = delete;

  unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void release();

  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace qel::platform
