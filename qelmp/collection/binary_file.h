#pragma once
// A binary file opened with the standard buffered functions that remembers
// its position, so that consecutive reads or writes need no seek; it seeks
// only when the next access is elsewhere or changes direction.
//
// The file layer of the collection store: BinaryFile, replaceFile and the
// rename and removal below. Every step by which it changes a file on the
// disk passes fileStep() first, the seam of the crash tests.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace qel {

// Called before every step that changes a file through the file layer: a
// write, flush, sync or closing of a written BinaryFile, the writing and
// the renaming of replaceFile, renameFile, removeFile and appending to the
// collection log. step names the kind ("write", "flush", "sync", "close",
// "rename", "remove", "append"), path the file. Crash tests install a hook
// that ends the process at the n-th step, as a crash there would.
// Process-wide; none by default.
using FileStepHook = std::function<void(const char* step, const std::string& path)>;
void setFileStepHook(FileStepHook hook);
void fileStep(const char* step, const std::string& path);

// Renames or removes a file as a step of the file layer; false on failure
// (a file that does not exist is not removed and gives false).
bool renameFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);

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
  std::string path_;
  int64_t pos_ = -1;
  Access last_ = Access::None;
  bool unflushed_ = false;  // written since the last flush
};

}  // namespace qel
