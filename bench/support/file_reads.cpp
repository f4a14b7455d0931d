#include "bench/file_reads.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
};
constexpr size_t kMostFiles = 4;
std::array<FileId, kMostFiles> watched;
size_t watchedCount = 0;
std::atomic<bool> counting{false};
std::atomic<int64_t> countedBytes{0};

using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);

// The C library's function of that name (or the one a sanitizer put in its
// place), which does the reading.
PreadFunction next(const char* name) {
  static_assert(sizeof(off_t) == 8, "pread and pread64 take the same offset");
  return reinterpret_cast<PreadFunction>(::dlsym(RTLD_NEXT, name));
}

// A descriptor's file is looked at only while a count is on: a call costs
// one fstat then, a small part of the read it follows.
void count(int fd, ssize_t got) {
  if (got <= 0 || !counting) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  for (size_t k = 0; k < watchedCount; ++k)
    if (watched[k].device == st.st_dev && watched[k].inode == st.st_ino) countedBytes += got;
}
}  // namespace

extern "C" ssize_t pread(int fd, void* into, size_t n, off_t at) {
  static const PreadFunction read = next("pread");
  const ssize_t got = read(fd, into, n, at);
  count(fd, got);
  return got;
}

extern "C" ssize_t pread64(int fd, void* into, size_t n, off_t at) {
  static const PreadFunction read = next("pread64");
  const ssize_t got = read(fd, into, n, at);
  count(fd, got);
  return got;
}

FileReads::FileReads(const std::vector<std::string>& paths) {
  if (paths.size() > kMostFiles || counting) throw std::logic_error("FileReads: too many files or counts");
  watchedCount = 0;
  for (const std::string& path : paths) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("FileReads: no file " + path);
    watched[watchedCount++] = {st.st_dev, st.st_ino};
  }
  countedBytes = 0;
  counting = true;
}

FileReads::~FileReads() { counting = false; }

int64_t FileReads::bytes() const { return countedBytes; }
