#include "qelmp/collection/binary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/files.h"

namespace qel {

namespace {
constexpr size_t kBufferBytes = 1 << 16;

FileStepHook& stepHook() {
  static FileStepHook hook;
  return hook;
}
}  // namespace

void setFileStepHook(FileStepHook hook) { stepHook() = std::move(hook); }

void fileStep(const char* step, const std::string& path) {
  if (stepHook()) stepHook()(step, path);
}

bool renameFile(const std::string& from, const std::string& to) {
  fileStep("rename", to);
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return !ec;
}

bool removeFile(const std::string& path) {
  fileStep("remove", path);
  std::error_code ec;
  return std::filesystem::remove(path, ec) && !ec;
}

bool BinaryFile::open(const std::string& path, const char* mode) {
  close();
  file_ = std::fopen(path.c_str(), mode);
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
  path_ = path;
  pos_ = 0;
  last_ = Access::None;
  return true;
}

void BinaryFile::close() {
  if (file_) {
    // Closing puts what is still buffered into the file.
    if (unflushed_) fileStep("close", path_);
    std::fclose(file_);
  }
  file_ = nullptr;
  unflushed_ = false;
  pos_ = -1;
  last_ = Access::None;
}

bool BinaryFile::seekFor(int64_t pos, Access access) {
  // The C library needs a positioning call between a write and a read.
  const bool turning = last_ != Access::None && last_ != access;
  if (pos != pos_ || turning) {
    if (fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) {
      pos_ = -1;
      return false;
    }
    pos_ = pos;
  }
  last_ = access;
  return true;
}

bool BinaryFile::readAt(int64_t pos, void* buffer, size_t bytes) {
  if (!file_ || pos < 0 || !seekFor(pos, Access::Read)) return false;
  if (bytes == 0) return true;
  const size_t got = std::fread(buffer, 1, bytes, file_);
  if (got != bytes) {
    pos_ = -1;  // forces a seek next time; also clears the end-of-file state
    last_ = Access::None;
    std::clearerr(file_);
    return false;
  }
  pos_ += static_cast<int64_t>(bytes);
  return true;
}

bool BinaryFile::writeAt(int64_t pos, const void* buffer, size_t bytes) {
  if (!file_ || pos < 0) return false;
  fileStep("write", path_);
  if (!seekFor(pos, Access::Write)) return false;
  if (bytes == 0) return true;
  unflushed_ = true;
  const size_t put = std::fwrite(buffer, 1, bytes, file_);
  if (put != bytes) {
    pos_ = -1;
    last_ = Access::None;
    std::clearerr(file_);
    return false;
  }
  pos_ += static_cast<int64_t>(bytes);
  return true;
}

bool BinaryFile::flush() {
  if (!file_) return false;
  if (unflushed_) fileStep("flush", path_);
  unflushed_ = false;
  return std::fflush(file_) == 0;
}

bool BinaryFile::sync() {
  if (!flush()) return false;
  fileStep("sync", path_);
  return platform::syncToDisk(fileno(file_));
}

int64_t BinaryFile::size() {
  if (!file_) return -1;
  if (last_ == Access::Write) flush();
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace qel
