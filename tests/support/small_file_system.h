#pragma once
// A small file system of the test's own, for what the program does when a
// disk fills up: a tmpfs mounted over a folder in a mount namespace of the
// test process alone, so that nothing of it reaches the rest of the machine
// and it goes with the process whatever ends it. Mounting needs the right to
// (root, as in CI); where the process has none, nothing is made and the test
// says why it is skipped.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace qel::test {

// Gives this process mounts of its own. Only a process of one thread can be
// given them: call it from a static initializer of the suite, before any
// thread starts. Empty when done, else why not.
inline std::string enterPrivateMounts() {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace of its own: ") + std::strerror(errno);
  // Mounts made here must not reach the rest of the system.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("the mounts cannot be made private: ") + std::strerror(errno);
  return {};
}

class SmallFileSystem {
 public:
  // A tmpfs of `bytes` over folder (which must exist), where privateMounts
  // (the result of enterPrivateMounts) is empty.
  SmallFileSystem(const std::string& folder, const std::string& privateMounts, long bytes = 2L << 20)
      : folder_(folder), why_(privateMounts) {
    if (!why_.empty()) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0)
      mounted_ = true;
    else
      why_ = std::string("no tmpfs can be mounted: ") + std::strerror(errno);
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool made() const { return mounted_; }
  // Why it was not made.
  const std::string& why() const { return why_; }

  // Takes space with a filler file until at most room bytes are free.
  bool leaveRoom(long room) const {
    struct statvfs s {};
    if (::statvfs(folder_.c_str(), &s) != 0) return false;
    const long free = static_cast<long>(s.f_bavail * s.f_frsize);
    const int fd = ::open((folder_ + "/.filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::vector<char> block(1 << 16, 'f');
    bool ok = true;
    for (long left = std::max(0L, free - room); ok && left > 0;) {
      const ssize_t put = ::write(fd, block.data(), static_cast<size_t>(std::min<long>(left, block.size())));
      ok = put > 0;
      left -= put;
    }
    return ::close(fd) == 0 && ok;
  }

 private:
  std::string folder_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace qel::test
