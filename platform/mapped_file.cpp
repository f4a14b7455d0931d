/*
 * Gives read-only access to a file's bytes, or to a range of them, through one pointer. Both
 * constructors end in the ranged map(), which copies a small range into read_ and maps a larger
 * one at mapping_; data_ points into whichever holds the bytes. open_ is set only once the bytes
 * are in place, so a failure on the way leaves the object closed.
 */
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
    // Only a failed opening is recorded in error_; a later failure shows in open_ alone.
    error_ = errno;
    return;
  }
  // The descriptor can be closed afterwards, as a mapping outlives it and a small file has been
  // copied.
  map(fd);
  ::close(fd);
}

namespace {

// Files up to this size are read, larger ones mapped.
constexpr size_t kReadBelowBytes = 256 * 1024;

// The file's bytes [offset, offset + size) into bytes; false when it did not give them all.
bool readWhole(int fd, int64_t offset, unsigned char* bytes, size_t size) {
  for (size_t done = 0; done < size;) {
    const auto at = static_cast<off_t>(offset + static_cast<int64_t>(done));
    const ssize_t n = ::pread(fd, bytes + done, size - done, at);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before size bytes came, for instance because it shrank after its
    // size was taken.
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
  if (size >= 0) map(fd, 0, static_cast<size_t>(size));
}

MappedFile::MappedFile(int fd, int64_t offset, size_t size) {
  // A range that runs past the file's end would fault where it is read, not here.
  const int64_t end = sizeOf(fd);
  // In a file of 1000 bytes, offset 600 with size 400 passes and size 401 does not. The descriptor
  // stays the caller's to close.
  if (offset >= 0 && end >= 0 && offset + static_cast<int64_t>(size) <= end) map(fd, offset, size);
}

void MappedFile::map(int fd, int64_t offset, size_t size) {
  // mmap refuses a length of zero, so an empty range counts as open without any bytes.
  if (size == 0) {
    open_ = true;
    return;
  }
  if (size < kReadBelowBytes) {
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
    if (!readWhole(fd, offset, bytes.get(), size)) return;
    read_ = std::move(bytes);
    data_ = read_.get();
    size_ = size;
    open_ = true;
    return;
  }
  // A mapping starts at a page.
  const auto page = static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, offset 10000 and size 300000 give start 8192 and length 301808, and
  // data_ lies 1808 bytes into the mapping.
  const int64_t start = offset / page * page;
  const size_t length = size + static_cast<size_t>(offset - start);
  void* at = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(start));
  if (at == MAP_FAILED) return;
  // munmap needs the page-aligned start and full length, which data_ and size_ no longer tell.
  mapping_ = at;
  mappingSize_ = length;
  data_ = static_cast<const unsigned char*>(at) + (offset - start);
  size_ = size;
  open_ = true;
}

// Resets every field but error_, so calling it again does nothing.
void MappedFile::release() {
  if (mapping_) ::munmap(mapping_, mappingSize_);
  mapping_ = nullptr;
  mappingSize_ = 0;
  read_.reset();
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

MappedFile::~MappedFile() { release(); }

// Moving read_ leaves its array where it is, so the data_ taken over stays valid; other ends up
// closed and empty.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(std::exchange(other.mappingSize_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      open_(std::exchange(other.open_, false)),
      read_(std::move(other.read_)),
      error_(std::exchange(other.error_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // Frees this object's own bytes before their pointers are overwritten; without the self check
    // above, a self-move would lose them.
    release();
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappingSize_ = std::exchange(other.mappingSize_, 0);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    open_ = std::exchange(other.open_, false);
    read_ = std::move(other.read_);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

}  // namespace qel::platform
