#pragma once
// Byte order of binary records. Records defined by size and offset are read
// and written field by field with an explicit byte order, never as struct
// copies, so files of either order work on any host.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace bromlet {

// 1 on a big-endian host (0 on the hosts we build for).
int isBigEndian();

// Copies count values of size bytes from src to dst, reversing the bytes of
// each; nothing when count < 1. src and dst must not overlap.
void swapBytes(const void* src, int count, int size, void* dst);

enum class ByteOrder { Little, Big };

inline constexpr ByteOrder hostByteOrder() {
  return std::endian::native == std::endian::big ? ByteOrder::Big : ByteOrder::Little;
}

namespace detail {
template <typename T>
T fromBytes(const unsigned char* p, ByteOrder order) {
  unsigned char b[sizeof(T)];
  if (order == hostByteOrder()) {
    std::memcpy(b, p, sizeof(T));
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = p[sizeof(T) - 1 - i];
  }
  T value;
  std::memcpy(&value, b, sizeof(T));
  return value;
}

template <typename T>
void toBytes(T value, unsigned char* p, ByteOrder order) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  if (order == hostByteOrder()) {
    std::memcpy(p, b, sizeof(T));
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = b[sizeof(T) - 1 - i];
  }
}

// What a reader and a writer of a record held in memory share: the bytes,
// their size and order, and whether every field accessed so far lay inside.
template <typename Byte>
class RecordSpan {
 public:
  bool ok() const { return ok_; }
  ByteOrder order() const { return order_; }

 protected:
  RecordSpan(Byte* data, size_t size, ByteOrder order) : data_(data), size_(size), order_(order) {}
  // Whether n bytes from offset lie inside the record; when not, the
  // reader or writer is bad from now on.
  bool fits(size_t offset, size_t n) {
    if (offset <= size_ && n <= size_ - offset) return true;
    ok_ = false;
    return false;
  }
  Byte* data_;
  size_t size_;
  ByteOrder order_;
  bool ok_ = true;
};
}  // namespace detail

// Reads fields of a record held in memory. Every access is bounds-checked:
// a field that lies outside the record reads as zero and marks the reader bad.
class RecordReader : public detail::RecordSpan<const unsigned char> {
 public:
  RecordReader(const void* data, size_t size, ByteOrder order)
      : RecordSpan(static_cast<const unsigned char*>(data), size, order) {}

  template <typename T>
  T get(size_t offset) {
    if (!fits(offset, sizeof(T))) return T{};
    return detail::fromBytes<T>(data_ + offset, order_);
  }
  // count fields of type T one after the other from offset, taken in one
  // copy: a table of thousands of numbers costs one bounds check, not one
  // per number. Out of bounds: all zero, and the reader is bad.
  template <typename T>
  void array(size_t offset, T* out, size_t count) {
    if (count > size_ / sizeof(T) || !fits(offset, count * sizeof(T))) {
      ok_ = false;
      std::fill_n(out, count, T{});
      return;
    }
    if (order_ == hostByteOrder())
      std::memcpy(out, data_ + offset, count * sizeof(T));
    else
      for (size_t i = 0; i < count; ++i) out[i] = detail::fromBytes<T>(data_ + offset + i * sizeof(T), order_);
  }
  int8_t i8(size_t offset) { return get<int8_t>(offset); }
  uint8_t u8(size_t offset) { return get<uint8_t>(offset); }
  int16_t i16(size_t offset) { return get<int16_t>(offset); }
  int32_t i32(size_t offset) { return get<int32_t>(offset); }
  uint32_t u32(size_t offset) { return get<uint32_t>(offset); }
  float f32(size_t offset) { return get<float>(offset); }
  double f64(size_t offset) { return get<double>(offset); }
  // Copies n raw bytes (text fields keep their bytes as stored).
  void bytes(size_t offset, void* dst, size_t n) {
    if (fits(offset, n))
      std::memcpy(dst, data_ + offset, n);
    else
      std::memset(dst, 0, n);
  }
  // A NUL-padded text field of n bytes, up to its first NUL.
  std::string text(size_t offset, size_t n) {
    if (!fits(offset, n)) return {};
    const char* p = reinterpret_cast<const char*>(data_ + offset);
    return std::string(p, strnlen(p, n));
  }
};

// Writes fields of a record held in memory, with the same bounds checks.
class RecordWriter : public detail::RecordSpan<unsigned char> {
 public:
  RecordWriter(void* data, size_t size, ByteOrder order) : RecordSpan(static_cast<unsigned char*>(data), size, order) {}

  template <typename T>
  void put(size_t offset, T value) {
    if (fits(offset, sizeof(T))) detail::toBytes<T>(value, data_ + offset, order_);
  }
  void i8(size_t offset, int8_t v) { put(offset, v); }
  void u8(size_t offset, uint8_t v) { put(offset, v); }
  void i16(size_t offset, int16_t v) { put(offset, v); }
  void i32(size_t offset, int32_t v) { put(offset, v); }
  void u32(size_t offset, uint32_t v) { put(offset, v); }
  void f32(size_t offset, float v) { put(offset, v); }
  void f64(size_t offset, double v) { put(offset, v); }
  void bytes(size_t offset, const void* src, size_t n) {
    if (fits(offset, n)) std::memcpy(data_ + offset, src, n);
  }
  // Writes text into a field of n bytes, cut to n and padded with NULs.
  void text(size_t offset, std::string_view s, size_t n) {
    if (!fits(offset, n)) return;
    const size_t len = std::min(s.size(), n);
    std::memcpy(data_ + offset, s.data(), len);
    std::memset(data_ + offset + len, 0, n - len);
  }
};

}  // namespace bromlet
