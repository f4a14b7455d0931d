#include "qelmp/collection/collection_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>


namespace qel {

std::string CollectionLock::pathOf(const std::string& directory, const std::string& name) {
  return directory + "." + name + ".lock";
}

bool CollectionLock::acquire(const std::string& directory, const std::string& name) {
  release();
  const std::string path = pathOf(directory, name);
  // A holder that releases removes the file; a lock taken on the removed
  // file would be no lock at all, so the file locked must still be the
  // one of that name.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void CollectionLock::release() {
  if (fd_ < 0) return;
  // Removed while still locked, so that nobody locks the name's old file.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace qel
