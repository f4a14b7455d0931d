#include "platform/deferred_space_release.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "platform/worker_threads.h"

namespace qel::platform {

namespace {
// A file of less space than this frees it about as fast as the rename or
// removal itself; handing its closing to a worker thread would cost more
// than the wait it spares (an import of many small files commits often).
constexpr off_t kHeldFromBytes = off_t{1} << 20;
}  // namespace

void DeferredSpaceRelease::hold(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || info.st_blocks * 512 < kHeldFromBytes) return;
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
