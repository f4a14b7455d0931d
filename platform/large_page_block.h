#pragma once
// Memory for large arrays that a pass fills once, asked of the system in
// large pages. On a virtual machine that maps a process's memory in
// software, the first touch of each small page traps to the host: 16 MB
// filled took 58 ms in small pages and 1-22 ms in large ones, which the
// system makes on request.
#include <cstddef>
#include <vector>

namespace qel::platform {

// Asks the system to hold the whole large pages within [data, data + bytes)
// as large pages when first touched. A hint: where the system has none to
// give, the range stays in small pages.
void preferLargePages(void* data, size_t bytes);

// v with room for n elements, that room asked in large pages before any of
// it beyond v's elements is touched; v's elements as they were.
template <typename T>
void reserveInLargePages(std::vector<T>& v, size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(n);
  preferLargePages(v.data(), v.capacity() * sizeof(T));
}

// v of n elements, its room asked in large pages as reserveInLargePages
// asks it.
template <typename T>
void resizeInLargePages(std::vector<T>& v, size_t n) {
  reserveInLargePages(v, n);
  v.resize(n);
}

// A block of its own mapping, in large pages where the system gives them,
// given back to the system as soon as it is dropped.
class LargePageBlock {
 public:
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

  unsigned char* data_ = nullptr;
  size_t size_ = 0;
  size_t mappedBytes_ = 0;  // size_ in whole large pages where it is one or more
};

}  // namespace qel::platform
