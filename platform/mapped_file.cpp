#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

namespace {

// Files up to this size are read, larger ones mapped.
constexpr size_t kReadBelowBytes = 256 * 1024;

// The file's size bytes into bytes; false when it did not give them all.
bool readWhole(int fd, unsigned char* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The size of the regular file of fd; -1 when it has none.
int64_t sizeOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return -1;
  return st.st_size;
}

}  // namespace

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
  if (data_ && !read_) ::munmap(const_cast<unsigned char*>(data_), size_);
  read_.reset();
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
      error_(std::exchange(other.error_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    open_ = std::exchange(other.open_, false);
    read_ = std::move(other.read_);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

}  // namespace qel::platform
