#include "qelmp/collection/linked_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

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
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = platform::syncToDisk(fd);
  const int error = errno;
  ::close(fd);
  errno = error;
  return synced;
}
}  // namespace

std::string linkedFile(const std::string& path) {
  if (!isLink(path)) return path;
  fs::path at(path);
  for (int k = 0; k < kMostLinks && isLink(at.string()); ++k) {
    std::error_code ec;
    const fs::path named = fs::read_symlink(at, ec);
    if (ec) break;
    at = (named.is_absolute() ? named : at.parent_path() / named).lexically_normal();
  }
  return at.string();
}

bool moveOver(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  const size_t slash = to.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : to.substr(0, slash == 0 ? 1 : slash);
  const std::string copy = platform::createUniqueFile(dir, "." + to.substr(slash + 1) + ".", ".qelmove");
  if (copy.empty()) return false;
  std::error_code ec;
  fs::copy_file(from, copy, fs::copy_options::overwrite_existing, ec);
  if (ec || !syncFile(copy) || std::rename(copy.c_str(), to.c_str()) != 0) {
    const int error = ec ? ec.value() : errno;
    ::unlink(copy.c_str());
    errno = error;
    return false;
  }
  return ::unlink(from.c_str()) == 0 || errno == ENOENT;
}

}  // namespace qel
