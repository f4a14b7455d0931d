#include "qelmp/collection/collection_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qel {

namespace {

// The lock file for locking. One of another user (left by an instance of
// theirs) is opened for reading where it cannot be for writing: an flock
// needs no more. Never through a symbolic link.
int openLockFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  return fd;
}

}  // namespace

std::string CollectionLock::pathOf(const std::string& directory, const std::string& name) {
  return directory + "." + name + ".lock";
}

CollectionLock::Result CollectionLock::acquire(const std::string& directory, const std::string& name) {
  release();
  const std::string path = pathOf(directory, name);
  triedPath_ = path;
  error_ = 0;
  // A holder that releases removes the file; a lock taken on the removed
  // file would be no lock at all, so the file locked must still be the
  // one of that name.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = openLockFile(path);
    if (fd < 0) {
      error_ = errno;
      return Result::CannotOpen;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int why = errno;
      ::close(fd);
      if (why == EWOULDBLOCK) return Result::HeldElsewhere;
      error_ = why;
      return Result::CannotOpen;
    }
    struct stat locked {}, named {};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      fd_ = fd;
      path_ = path;
      return Result::Held;
    }
    ::close(fd);
  }
  return Result::HeldElsewhere;
}

void CollectionLock::release() {
  if (fd_ < 0) return;
  // Removed while still locked, so that nobody locks the name's old file.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

std::string CollectionLock::refusalText(Result result, const std::string& basePath) const {
  if (result == Result::CannotOpen)
    return "The lock file\n\n" + triedPath_ + "\n\ncannot be opened for locking: " + std::strerror(error_) +
           ".\n\nWhether another instance of the program has the collection\n\n" + basePath +
           "\n\nopen for changes cannot be told.";
  return "Collection\n\n" + basePath + "\n\nis open for changes in another instance of the program.";
}

}  // namespace qel
