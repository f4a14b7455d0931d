/*
 * Blocks the calling thread, polling until the awaited work is done.
 */
#include "qelmp/collection/collection_host.h"

#include <chrono>
#include <thread>

namespace qel {

// Returns without sleeping if finished() already holds.
bool CollectionHost::waitCancellable(const std::string&, const std::function<bool()>& finished) {
  while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return true;
}

}  // namespace qel
