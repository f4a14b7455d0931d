#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/regular_file.h"

namespace qel::platform {

MappedFile::MappedFile(const std::string& path) {
  const int fd = openRegularFile(path, O_RDONLY);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  map(fd);
  ::close(fd);
}

MappedFile MappedFile::fromDescriptor(int fd) {
  MappedFile file;
  if (fd >= 0) file.map(fd);
  return file;
}

namespace {

// Files up to this size are read, larger ones mapped.
constexpr size_t kReadBelowBytes = 256 * 1024;

// The file's bytes from offset from up to end into bytes + from; false when it did not give them all.
bool readRange(int fd, unsigned char* bytes, size_t from, size_t end) {
  for (size_t done = from; done < end;) {
    const ssize_t n = ::pread(fd, bytes + done, end - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool readWhole(int fd, unsigned char* bytes, size_t size) { return readRange(fd, bytes, 0, size); }

// The time this thread has run: a page's fault waits on the host, no
// other program's turn on the processor counts.
std::chrono::nanoseconds threadTime() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// The size of the regular file of fd; -1 when it has none.
int64_t sizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return -1;
  return st.st_size;
}

}  // namespace

MappedFile MappedFile::readFromDescriptor(int fd) {
  return readFromDescriptor(fd, [](std::chrono::nanoseconds touch) { return touch >= kSlowLargePage; });
}

MappedFile MappedFile::readFromDescriptor(int fd, const std::function<bool(std::chrono::nanoseconds)>& tooSlow) {
  MappedFile file;
  const int64_t size = fd >= 0 ? sizeOf(fd) : -1;
  if (size <= 0) {
    file.open_ = size == 0;
    return file;
  }
  LargePageBlock pages(static_cast<size_t>(size));
  if (!pages.data()) return file;
  // Page by page: the first touch of each alone is timed (the read then
  // fills memory that is there).
  constexpr size_t kPage = LargePageBlock::kLargePageBytes;
  for (size_t from = 0; from < pages.size(); from += kPage) {
    const std::chrono::nanoseconds before = threadTime();
    *static_cast<volatile unsigned char*>(pages.data() + from) = 0;
    if (tooSlow(threadTime() - before)) {
      if (!pages.showFileFrom(from, fd)) return file;
      break;
    }
    if (!readRange(fd, pages.data(), from, std::min(pages.size(), from + kPage))) return file;
  }
  file.pages_ = std::move(pages);
  file.data_ = file.pages_.data();
  file.size_ = file.pages_.size();
  file.open_ = true;
  return file;
}

void MappedFile::map(int fd) {
  const int64_t size = sizeOf(fd);
  if (size < 0) return;
  if (size == 0) {
    open_ = true;
    return;
  }
  if (static_cast<size_t>(size) < kReadBelowBytes) {
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(size));
    if (!readWhole(fd, bytes.get(), static_cast<size_t>(size))) return;
    read_ = std::move(bytes);
    data_ = read_.get();
    size_ = static_cast<size_t>(size);
    open_ = true;
    return;
  }
  void* at = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return;
  data_ = static_cast<const unsigned char*>(at);
  size_ = static_cast<size_t>(size);
  open_ = true;
}

void MappedFile::release() {
  if (data_ && !read_ && !pages_.data()) ::munmap(const_cast<unsigned char*>(data_), size_);
  read_.reset();
  pages_ = LargePageBlock();
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      open_(std::exchange(other.open_, false)),
      read_(std::move(other.read_)),
      pages_(std::move(other.pages_)),
      error_(std::exchange(other.error_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    open_ = std::exchange(other.open_, false);
    read_ = std::move(other.read_);
    pages_ = std::move(other.pages_);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

}  // namespace qel::platform
