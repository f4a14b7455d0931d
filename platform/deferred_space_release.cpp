#include "platform/deferred_space_release.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>
#include <utility>

namespace qel::platform {

void DeferredSpaceRelease::hold(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) descriptors_.push_back(fd);
}

DeferredSpaceRelease::~DeferredSpaceRelease() {
  if (descriptors_.empty()) return;
  const auto closeAll = [](const std::vector<int>& descriptors) {
    for (int fd : descriptors) ::close(fd);
  };
  try {
    std::thread(closeAll, std::move(descriptors_)).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the caller waits.
    closeAll(descriptors_);
  }
}

}  // namespace qel::platform
