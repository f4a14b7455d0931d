#include "platform/run_folder.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/folder_entries.h"

namespace qel::platform {
namespace {

// The file each run keeps locked in its folder.
constexpr char kLockName[] = ".run";
// A run makes its folder and then takes its lock: a folder whose lock file
// is younger than this may be one whose run has not taken it yet.
constexpr time_t kSettlingSeconds = 60;

std::string asFolder(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Whether the entry name of the folder parentFd is a run folder of this
// user that no run holds.
bool isAbandoned(int parentFd, const char* name) {
  struct stat folder {};
  if (::fstatat(parentFd, name, &folder, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(folder.st_mode) ||
      folder.st_uid != ::geteuid())
    return false;
  const int dirFd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return false;
  const int lockFd = ::openat(dirFd, kLockName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  ::close(dirFd);
  if (lockFd < 0) return false;
  struct stat lock {};
  const bool abandoned = ::fstat(lockFd, &lock) == 0 && std::time(nullptr) - lock.st_mtime > kSettlingSeconds &&
                         ::flock(lockFd, LOCK_EX | LOCK_NB) == 0;
  ::close(lockFd);
  return abandoned;
}

}  // namespace

int removeAbandonedRunFolders(const std::string& parent) {
  const std::string dir = asFolder(parent);
  const int parentFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return 0;
  std::vector<std::string> abandoned;
  forEachFolderEntry(parentFd, [&](const struct dirent64& entry) {
    if (std::string_view(entry.d_name).starts_with(kRunFolderPrefix) && isAbandoned(parentFd, entry.d_name))
      abandoned.emplace_back(entry.d_name);
  });
  ::close(parentFd);
  int removed = 0;
  for (const std::string& name : abandoned) {
    std::error_code ec;
    // remove_all removes a symbolic link itself, never what it points to.
    if (std::filesystem::remove_all(dir + name, ec) > 0) ++removed;
  }
  return removed;
}

RunFolder::RunFolder(const std::string& parent) {
  const std::string dir = asFolder(parent);
  removeAbandonedRunFolders(dir);
  std::string pattern = dir + kRunFolderPrefix + "XXXXXX";
  // mkdtemp makes the folder with mode 0700, or fails; it never takes an
  // existing one.
  if (!::mkdtemp(pattern.data())) {
    error_ = errno;
    return;
  }
  const std::string folder = pattern + "/";
  lockFd_ = ::open((folder + kLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return;
  }
  path_ = folder;
}

RunFolder::~RunFolder() {
  if (!path_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

}  // namespace qel::platform
