#pragma once
// A file, or a range of one, mapped read-only into memory. Reading a large
// file this way touches only the page cache's pages: no buffer of its size
// is allocated, zeroed and copied into, which on a first view costs more
// than the reading. A small one is read into memory of its own instead:
// mapping it and unmapping it again (which makes every processor of the
// program drop its view of the pages) would cost more than copying its few
// pages.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qel::platform {

class MappedFile {
 public:
  MappedFile() = default;
  // The file at path mapped whole; isOpen() false when it cannot be opened
  // or is no regular file (error() says why). An empty file is open with no
  // bytes.
  explicit MappedFile(const std::string& path);
  // The bytes [offset, offset + size) of the open file fd (which stays the
  // caller's); isOpen() false when the system cannot give them all.
  MappedFile(int fd, int64_t offset, size_t size);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool isOpen() const { return open_; }
  // The errno of an open by path that failed (regular_file.h: also what the path is instead).
  int error() const { return error_; }
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void map(int fd);
  // The bytes [offset, offset + size), which the file holds.
  void map(int fd, int64_t offset, size_t size);
  void release();

  void* mapping_ = nullptr;  // data_ lies in it, from a page's start
  size_t mappingSize_ = 0;
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
  std::unique_ptr<unsigned char[]> read_;  // a small file's bytes (data_ points into them)
  int error_ = 0;
};

}  // namespace qel::platform
