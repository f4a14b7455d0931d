/*
 * Pads text fields and reserves blocks on output, and steps through input with a failure that
 * sticks.
 */
#include "qelmp/views/model/byte_stream.h"

#include <algorithm>

namespace qel {

void ByteSink::text(std::string_view s, size_t n) {
  if (n == 0) return;
  const size_t len = std::min(s.size(), n - 1);
  data_.append(s.data(), len);
  data_.append(n - len, '\0');
}

unsigned char* ByteSink::reserve(size_t n) {
  data_.append(n, '\0');
  return reinterpret_cast<unsigned char*>(data_.data() + data_.size() - n);
}

const unsigned char* ByteSource::take(size_t n) {
  // Comparing with the bytes left avoids a sum that could wrap for a huge n.
  if (!ok_ || n > size_ - pos_) {
    ok_ = false;
    return nullptr;
  }
  const unsigned char* p = data_ + pos_;
  pos_ += n;
  return p;
}

}  // namespace qel
