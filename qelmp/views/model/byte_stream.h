#pragma once
// Sequential binary output and input of whole files held in memory, in an
// explicit byte order. Every read is bounds-checked: a read past the end
// fails, leaves its target unchanged and marks the source bad, so a reader
// tests once per block instead of once per field.
#include <cstdint>
#include <string>
#include <string_view>

#include "bromlet/byteorder.h"

namespace qel {

class ByteSink {
 public:
  explicit ByteSink(bromlet::ByteOrder order) : order_(order) {}
  bromlet::ByteOrder order() const { return order_; }
  void i32(int32_t v) { put(v); }
  void i16(int16_t v) { put(v); }
  void f32(float v) { put(v); }
  void bytes(const void* p, size_t n) { data_.append(static_cast<const char*>(p), n); }
  // A text field of n bytes, cut to n - 1 and padded with NULs.
  void text(std::string_view s, size_t n);
  // n bytes to be filled by an encoder; valid until the next write.
  unsigned char* reserve(size_t n);
  const std::string& data() const { return data_; }

 private:
  template <typename T>
  void put(T v) {
    unsigned char b[sizeof(T)];
    bromlet::RecordWriter(b, sizeof b, order_).put<T>(0, v);
    bytes(b, sizeof b);
  }
  bromlet::ByteOrder order_;
  std::string data_;
};

class ByteSource {
 public:
  ByteSource(const void* data, size_t size, bromlet::ByteOrder order)
      : data_(static_cast<const unsigned char*>(data)), size_(size), order_(order) {}
  bromlet::ByteOrder order() const { return order_; }
  void setOrder(bromlet::ByteOrder order) { order_ = order; }
  bool i32(int32_t& v) { return get(v); }
  bool i16(int16_t& v) { return get(v); }
  bool f32(float& v) { return get(v); }
  // The next n bytes, or null (and bad) when fewer remain.
  const unsigned char* take(size_t n);
  bool skip(size_t n) { return take(n) != nullptr; }
  size_t remaining() const { return size_ - pos_; }
  size_t position() const { return pos_; }
  bool atEnd() const { return pos_ == size_; }
  bool ok() const { return ok_; }

 private:
  template <typename T>
  bool get(T& v) {
    const unsigned char* p = take(sizeof(T));
    if (!p) return false;
    v = bromlet::RecordReader(p, sizeof(T), order_).get<T>(0);
    return true;
  }
  const unsigned char* data_;
  size_t size_;
  size_t pos_ = 0;
  bromlet::ByteOrder order_;
  bool ok_ = true;
};

inline bromlet::ByteOrder otherOrder(bromlet::ByteOrder order) {
  return order == bromlet::ByteOrder::Little ? bromlet::ByteOrder::Big : bromlet::ByteOrder::Little;
}

}  // namespace qel
