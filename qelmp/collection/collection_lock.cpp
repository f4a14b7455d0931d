#include "qelmp/collection/collection_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/regular_file.h"
#include "platform/userinfo.h"

namespace qel {

namespace {

// The lock file for locking. One of another user (left by an instance of
// theirs) is opened for reading where it cannot be for writing: an flock
// needs no more. Never through a symbolic link, and nothing but a regular
// file: a FIFO put in its place would hold every open up.
int openLockFile(const std::string& path) {
  int fd = platform::openRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
  if (fd < 0 && errno == EACCES) fd = platform::openRegularFile(path, O_RDONLY | O_NOFOLLOW);
  return fd;
}

// A lock file of ours that others may not read (made under a umask of 077)
// would keep their instances from locking once ours has ended, until
// somebody removed it. It holds nothing: all may read it.
void letOthersLock(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0444) != 0444)
    ::fchmod(fd, (st.st_mode & 07777) | 0444);
}

// Whether this user may remove the file path from its folder.
bool mayRemove(const std::string& path, const struct stat& file) {
  std::string folder = path.substr(0, path.find_last_of('/') + 1);
  if (folder.empty()) folder = ".";
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0 || ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) return false;
  const uid_t me = ::geteuid();
  return !(dir.st_mode & S_ISVTX) || dir.st_uid == me || file.st_uid == me;
}

// What to do about a lock file that cannot be locked: whose it is, and who
// can remove it when no instance holds it.
std::string leftOverAdvice(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  const std::string owner = platform::userNameOf(st.st_uid);
  return "\n\nThe lock file belongs to " + owner +
         ". If no instance of the program has the collection open, it is left over from one that ended: " +
         (mayRemove(path, st) ? std::string("remove it")
                              : "ask " + owner + " or the owner of its folder to remove it") +
         ", and the collection opens for changes again.";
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
      letOthersLock(fd);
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
    return "The lock file\n\n" + triedPath_ + "\n\ncannot be opened for locking: " + platform::fileErrorText(error_) +
           ".\n\nWhether another instance of the program has the collection\n\n" + basePath +
           "\n\nopen for changes cannot be told." + leftOverAdvice(triedPath_);
  return "Collection\n\n" + basePath + "\n\nis open for changes in another instance of the program.";
}

}  // namespace qel
