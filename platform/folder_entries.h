#pragma once
// A folder's entries read with getdents64 into a buffer on the stack:
// opendir and std::filesystem's iterator take blocks from the heap and make
// several more system calls, and some folders are listed often (a
// collection's temporary folder at every close).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace qel::platform {

// Calls visit(entry) for every entry of the open folder dirFd but "." and
// "..", which visit may remove.
template <class Visit>
void forEachFolderEntry(int dirFd, Visit&& visit) {
  alignas(struct dirent64) char buffer[4096];
  ssize_t n = 0;
  while ((n = ::getdents64(dirFd, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      at += entry->d_reclen;
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") visit(*entry);
    }
  }
}

// Whether entry of the folder dirFd is a regular file or a link to one; the
// system is asked only where the listing does not say, as on file systems
// that never do.
inline bool isRegularFile(int dirFd, const struct dirent64& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat st {};
  return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

}  // namespace qel::platform
