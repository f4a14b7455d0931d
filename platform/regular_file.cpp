#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qel::platform {

namespace {

int errorOfMode(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return 0;
    case S_IFDIR: return EISDIR;
    case S_IFIFO: return kIsFifoError;
    case S_IFSOCK: return kIsSocketError;
    case S_IFLNK: return kIsSymbolicLinkError;
    default: return kIsDeviceError;
  }
}

// Why an open failed, told by what the path is where the system's error
// would hide it: a link not followed (ELOOP) or a FIFO nobody reads, which
// a non-blocking open for writing finds (ENXIO).
int refinedOpenError(const std::string& path, int flags, int error) {
  struct stat st {};
  if (error == ELOOP && (flags & O_NOFOLLOW) && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    return kIsSymbolicLinkError;
  if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && errorOfMode(st.st_mode) != 0) return errorOfMode(st.st_mode);
  return error;
}

int flagsOfMode(const char* mode) {
  int flags = 0;
  switch (mode[0]) {
    case 'w': flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: flags = O_RDONLY; break;
  }
  if (std::strchr(mode, '+')) flags = (flags & ~O_ACCMODE) | O_RDWR;
  if (std::strchr(mode, 'x')) flags |= O_EXCL;
  return flags;
}

int openWithoutWaiting(const std::string& path, int flags, mode_t mode, bool pipeTaken, struct stat* status) {
  struct stat st {};
  // A file made anew by this open is a regular file of nobody else's: the
  // checks of the other opens cost the temporary files of each collection
  // as much as making them.
  if ((flags & O_CREAT) && (flags & O_EXCL)) {
    const int made = ::open(path.c_str(), flags | O_NOCTTY | O_CLOEXEC, mode);
    if (made >= 0 && status && ::fstat(made, status) != 0) *status = {};
    return made;
  }
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    errno = refinedOpenError(path, flags, errno);
    return -1;
  }
  int refused = ::fstat(fd, &st) != 0 ? errno : errorOfMode(st.st_mode);
  if (pipeTaken && refused == kIsFifoError) refused = 0;
  if (refused != 0) {
    ::close(fd);
    errno = refused;
    return -1;
  }
  // Only the open had to be kept from waiting. The flags set are those of
  // the open less O_NONBLOCK: F_SETFL changes only the flags that can change.
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, flags);
  if (status) *status = st;
  return fd;
}

// A stream over fd (closed when none can be made); null for fd < 0.
std::FILE* streamOf(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, mode);
  if (!stream) {
    const int why = errno;
    ::close(fd);
    errno = why;
  }
  return stream;
}

}  // namespace

int openRegularFile(const std::string& path, int flags, mode_t mode, struct stat* status) {
  return openWithoutWaiting(path, flags, mode, false, status);
}

std::FILE* openRegularOrPipeForReading(const std::string& path) {
  return streamOf(openWithoutWaiting(path, O_RDONLY, 0, true, nullptr), "rb");
}

std::FILE* openRegularStream(const std::string& path, const char* mode) {
  return streamOf(openRegularFile(path, flagsOfMode(mode)), mode);
}

bool readRegularFile(const std::string& path, std::string& bytes, size_t limit) {
  bytes.clear();
  struct stat st {};
  const int fd = openRegularFile(path, O_RDONLY, 0, &st);
  if (fd < 0) return false;
  if (st.st_size > 0) bytes.reserve(std::min(limit, static_cast<size_t>(st.st_size)));
  char block[1 << 14];
  bool ok = true;
  while (bytes.size() < limit) {
    const ssize_t n = ::read(fd, block, std::min(sizeof block, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes.append(block, static_cast<size_t>(n));
  }
  const int why = errno;
  ::close(fd);
  errno = why;
  return ok;
}

int notRegularFileError(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? errorOfMode(st.st_mode) : 0;
}

std::string fileErrorText(int error) {
  switch (error) {
    case kIsFifoError: return "Is a FIFO (named pipe), not a regular file";
    case kIsDeviceError: return "Is a device, not a regular file";
    case kIsSocketError: return "Is a socket, not a regular file";
    case kIsSymbolicLinkError: return "Is a symbolic link, which is not followed";
    default: return std::strerror(error);
  }
}

}  // namespace qel::platform
