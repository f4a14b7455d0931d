/*
 * Reports the host's byte order as a number and reverses the bytes within each fixed-size value of
 * an array.
 */
#include "bromlet/byteorder.h"

namespace bromlet {

int isBigEndian() { return hostByteOrder() == ByteOrder::Big ? 1 : 0; }

void swapBytes(const void* src, int count, int size, void* dst) {
  if (count < 1 || size < 1) return;
  const auto* in = static_cast<const unsigned char*>(src);
  auto* out = static_cast<unsigned char*>(dst);
  // With size 4, output byte 0 comes from input byte 3.
  for (int v = 0; v < count; ++v)
    for (int b = 0; b < size; ++b) out[v * size + b] = in[v * size + size - 1 - b];
}

}  // namespace bromlet
