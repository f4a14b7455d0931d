/*
 * Gives the library's shared work buffers fresh zeroed memory; when one allocation throws, the
 * buffers already made are released before the exception goes on.
 */
#include "qelmp/mainwin/workarrays.h"

#include <cstddef>
#include <cstdint>

#include "bromlet/lifecycle.h"

namespace qel {
namespace {

template <typename T>
T* allocateBytes(int bytes) {
  // The division rounds down, and the trailing parentheses zero every element.
  return new T[static_cast<std::size_t>(bytes) / sizeof(T)]();
}

}  // namespace

void InitWorkArrays() {
  bromlet::freeBromlet();
  try {
    bromlet::UTiwrk = allocateBytes<int32_t>(bromlet::kWorkBufferBytes);
    bromlet::UTwrk = allocateBytes<float>(bromlet::kWorkBufferBytes);
    bromlet::Vip = allocateBytes<int32_t>(bromlet::kPointBufferBytes);
    bromlet::Vfp = allocateBytes<float>(bromlet::kPointBufferBytes);
  } catch (...) {
    bromlet::freeBromlet();
    throw;
  }
  bromlet::nVp = 0;
}

}  // namespace qel
