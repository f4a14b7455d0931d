#pragma once
// A binary file opened with the standard buffered functions that remembers
// its position, so that consecutive reads or writes need no seek; it seeks
// only when the next access is elsewhere or changes direction.
#include <cstdint>
#include <cstdio>
#include <string>

namespace qel {

class BinaryFile {
 public:
  BinaryFile() = default;
  ~BinaryFile() { close(); }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // mode as for fopen ("rb", "rb+", "wb+").
  bool open(const std::string& path, const char* mode);
  void close();
  bool isOpen() const { return file_ != nullptr; }

  bool readAt(int64_t pos, void* buffer, size_t bytes);
  bool writeAt(int64_t pos, const void* buffer, size_t bytes);
  bool flush();
  // Flushes and asks the system to put the file's data on the disk.
  bool sync();
  // Size of the file in bytes, -1 when unknown.
  int64_t size();
  // The position after the last access (-1 when unknown).
  int64_t position() const { return pos_; }

 private:
  enum class Access { None, Read, Write };
  bool seekFor(int64_t pos, Access access);
  std::FILE* file_ = nullptr;
  int64_t pos_ = -1;
  Access last_ = Access::None;
};

}  // namespace qel
