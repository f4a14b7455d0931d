#pragma once
// A whole file mapped read-only into memory. Reading a large file this way
// touches only the page cache's pages: no buffer of its size is allocated,
// zeroed and copied into, which on a first view costs more than the reading.
// A small file is read into memory of its own instead: mapping it and
// unmapping it again (which makes every processor of the program drop its
// view of the pages) would cost more than copying its few pages.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/large_page_block.h"

namespace qel::platform {

class MappedFile {
 public:
  MappedFile() = default;
  // The file at path mapped whole; isOpen() false when it cannot be opened
  // or is no regular file (error() says why). An empty file is open with no
  // bytes.
  explicit MappedFile(const std::string& path);
  // The file of the open descriptor fd mapped whole (fd stays the caller's).
  static MappedFile fromDescriptor(int fd);
  // The file of fd read whole into memory of large pages, for a pass that
  // reads every page: each page of a mapping costs a fault at its first
  // touch, which on a virtual machine costs more than reading the page.
  // A fresh large page can cost far more, when the system has to get its
  // memory back from the host first: once one large page's first touch
  // took kSlowLargePage of the thread's time or more, the rest of the file
  // is mapped from the file cache instead of read.
  static MappedFile readFromDescriptor(int fd);
  static constexpr std::chrono::nanoseconds kSlowLargePage = std::chrono::milliseconds(2);
  // As above, the rest mapped once tooSlow(the thread's time for a large
  // page's first touch) says so.
  static MappedFile readFromDescriptor(int fd, const std::function<bool(std::chrono::nanoseconds)>& tooSlow);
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
  void release();

  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
  std::unique_ptr<unsigned char[]> read_;  // a small file's bytes (data_ points into them)
  LargePageBlock pages_;                   // or a file's bytes read into large pages
  int error_ = 0;
};

}  // namespace qel::platform
