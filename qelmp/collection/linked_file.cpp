/*
 * Follows symbolic links to the file behind them, and moves one file over another even between
 * file systems, where the source is removed only after its copy is synced.
 */
#include "qelmp/collection/linked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace qel {

namespace fs = std::filesystem;

namespace {
// As many links in a chain as the system follows.
constexpr int kMostLinks = 40;

bool isLink(const std::string& path) {
  struct stat s {};
  return ::lstat(path.c_str(), &s) == 0 && S_ISLNK(s.st_mode);
}

bool syncFile(const std::string& path) {
  const int fd = platform::openRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  const bool synced = platform::syncToDisk(fd);
  // close may change errno, and the caller needs the error of the sync.
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}
}  // namespace

std::string linkedFile(const std::string& path) {
  if (!isLink(path)) return path;
  fs::path at(path);
  // Links that form a loop end the search after 40 steps, with a path that is still a link.
  for (int k = 0; k < kMostLinks && isLink(at.string()); ++k) {
    std::error_code ec;
    const fs::path named = fs::read_symlink(at, ec);
    if (ec) break;
    // A link /a/b/x naming ../c/y leads to /a/c/y.
    at = (named.is_absolute() ? named : at.parent_path() / named).lexically_normal();
  }
  return at.string();
}

bool moveOver(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  // Only a move between file systems goes on to the copy; other failures keep rename's errno.
  if (errno != EXDEV) return false;
  // from goes only once its copy is on the disk under the name to.
  return platform::copyFile(from, to, false) && syncFile(to) && (::unlink(from.c_str()) == 0 || errno == ENOENT);
}

}  // namespace qel
