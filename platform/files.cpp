#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/regular_file.h"

namespace fs = std::filesystem;

namespace qel::platform {

namespace {
bool syncEnabled = true;
size_t bufferCap = SIZE_MAX;
}  // namespace

bool syncToDisk(int fd) { return !syncEnabled || ::fsync(fd) == 0; }

void setSyncToDisk(bool enabled) { syncEnabled = enabled; }

bool syncsToDisk() { return syncEnabled; }

void startWriteback(int fd, int64_t offset, int64_t bytes) {
  if (syncEnabled && bytes > 0) ::sync_file_range(fd, offset, bytes, SYNC_FILE_RANGE_WRITE);
}

bool reserveFileBlocks(int fd, int64_t offset, int64_t bytes) {
  return bytes > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(bytes)) == 0;
}

// A cut to the file's own size drops whatever lies beyond it.
bool releaseBlocksBeyondEnd(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && ::ftruncate(fd, status.st_size) == 0;
}

void dropCachedPages(int fd, int64_t offset, int64_t bytes) {
  if (bytes > 0) ::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(bytes), POSIX_FADV_DONTNEED);
}

size_t fileBufferBytes(size_t wanted) { return std::min(wanted, bufferCap); }

void capFileBuffers(size_t bytes) { bufferCap = bytes; }

bool makeFileWritable(const std::string& path) {
  std::error_code ec;
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}

namespace {

// Creates a file of a name in dir that does not exist yet,
// "<prefix><random><suffix>", with the permissions mode (less the umask);
// the open descriptor, -1 (path empty) when none could be made.
int openUniqueFile(const std::string& dir, const std::string& prefix, const std::string& suffix, mode_t mode,
                   std::string& path) {
  static std::mt19937_64 generator{std::random_device{}()};
  // Put together in one string: every commit of a collection makes a few
  // of these names.
  std::string base = dir.empty() ? std::string(".") : dir;
  if (base.back() != '/') base += '/';
  base += prefix;
  for (int attempt = 0; attempt < 100; ++attempt) {
    path.clear();
    path.reserve(base.size() + 10 + suffix.size());
    path.append(base).append(std::to_string(generator() % 1000000000ULL)).append(suffix);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  path.clear();
  return -1;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int64_t readAt(int fd, int64_t pos, void* into, size_t n) {
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, static_cast<char*>(into) + got, n - got, static_cast<off_t>(pos) + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(got);
}

std::string createUniqueFile(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  std::string path;
  const int fd = openUniqueFile(dir, prefix, suffix, 0644, path);
  if (fd >= 0) ::close(fd);
  return path;
}

namespace {

// Every byte of the open file in to the open file out.
bool copyBytes(int in, int out) {
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    break;  // no copy in the kernel between these files: through a buffer
  }
  std::vector<char> buffer(size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    if (!writeAll(out, std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
  }
}

}  // namespace

bool copyFile(const std::string& src, const std::string& dst, bool failIfExists) {
  std::error_code ec;
  const int in = openRegularFile(src, O_RDONLY);
  if (in < 0) return false;
  struct stat st {};
  const fs::path target(dst);
  std::string temp;
  int out = -1;
  if (failIfExists && fs::exists(dst, ec))
    errno = EEXIST;
  else if (::fstat(in, &st) == 0)
    out = openUniqueFile(target.has_parent_path() ? target.parent_path().string() : ".", ".qelcopy", ".tmp", 0600,
                         temp);
  bool ok = out >= 0 && ::fchmod(out, st.st_mode & 07777) == 0 && copyBytes(in, out);
  int error = ok ? 0 : errno;
  ::close(in);
  if (out >= 0 && ::close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) {
    fs::rename(temp, target, ec);
    ok = !ec;
    error = ec.value();
  }
  if (!ok && !temp.empty()) fs::remove(temp, ec);
  // The caller tells why.
  if (!ok) errno = error;
  return ok;
}

namespace {
constexpr char kProbePrefix[] = ".qelprobe";
constexpr char kProbeSuffix[] = ".tmp";
// A named probe lives for a moment; one this old was left by an instance
// that was ended between making and removing it.
constexpr auto kAbandonedProbeAge = std::chrono::minutes(1);
}  // namespace

void removeAbandonedProbes(const std::string& dir) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& e : fs::directory_iterator(dir.empty() ? "." : dir, ec)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(kProbePrefix, 0) != 0 || !name.ends_with(kProbeSuffix) || !e.is_regular_file(ec)) continue;
    const auto changed = e.last_write_time(ec);
    if (!ec && now - changed > kAbandonedProbeAge) fs::remove(e.path(), ec);
  }
}

int directoryWriteError(const std::string& dir) {
  const std::string folder = dir.empty() ? "." : dir;
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return 0;
  }
  // File systems without unnamed files say so with one of these.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  const std::string probe = createUniqueFile(folder, kProbePrefix, kProbeSuffix);
  if (probe.empty()) return errno != 0 ? errno : EACCES;
  ::unlink(probe.c_str());
  return 0;
}

std::string unreadableFileCause(const std::string& path) {
  const int fd = openRegularFile(path, O_RDONLY);
  if (fd < 0) return fileErrorText(errno);
  ::close(fd);
  return {};
}

namespace {

// What the user can do about a file that could not be opened, by why.
const char* openAdvice(const std::string& cause) {
  if (cause == fileErrorText(kIsFifoError))
    return "A named pipe hands its data over only once, as it is written: choose a regular file that holds them.";
  if (cause == fileErrorText(kIsDeviceError) || cause == fileErrorText(kIsSocketError))
    return "Data are read only from regular files: choose a file that holds them.";
  if (cause == fileErrorText(EISDIR)) return "Choose a file in that folder, not the folder itself.";
  return "Make sure file exists and is currently not used by another application!";
}

}  // namespace

std::string fileNotOpenedText(const std::string& path, const std::string& cause) {
  return "Could not open file\n\n" + path + "\n\n" + cause + ".\n\n" + openAdvice(cause);
}

bool removeTreeInside(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return false;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::absolute(path), ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(fs::absolute(root), ec);
  if (ec) return false;
  // target must be base plus at least one more component
  auto t = target.begin();
  for (auto b = base.begin(); b != base.end(); ++b, ++t) {
    if (b->empty()) continue;  // trailing separator of the root
    if (t == target.end() || *t != *b) return false;
  }
  if (t == target.end() || t->empty()) return false;
  fs::remove_all(target, ec);
  return !ec;
}

}  // namespace qel::platform
