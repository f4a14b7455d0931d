#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// The whole of a file of size bytes; null when it did not give them all.
std::unique_ptr<unsigned char[]> readWhole(int fd, size_t size) {
  auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, bytes.get() + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    done += static_cast<size_t>(n);
  }
  return bytes;
}

}  // namespace

void MappedFile::map(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return;
  if (st.st_size == 0) {
    open_ = true;
    return;
  }
  if (static_cast<size_t>(st.st_size) < kReadBelowBytes) {
    read_ = readWhole(fd, static_cast<size_t>(st.st_size));
    if (!read_) return;
    data_ = read_.get();
    size_ = static_cast<size_t>(st.st_size);
    open_ = true;
    return;
  }
  void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return;
  data_ = static_cast<const unsigned char*>(at);
  size_ = static_cast<size_t>(st.st_size);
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
