#include "platform/deferred_space_release.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/worker_threads.h"

namespace qel::platform {

void DeferredSpaceRelease::hold(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) descriptors_.push_back(fd);
}

DeferredSpaceRelease::~DeferredSpaceRelease() {
  if (descriptors_.empty()) return;
  runOnWorkerThread([descriptors = std::move(descriptors_)] {
    for (int fd : descriptors) ::close(fd);
  });
}

}  // namespace qel::platform
