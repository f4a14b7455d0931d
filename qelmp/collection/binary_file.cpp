#include "qelmp/collection/binary_file.h"

#include <sys/stat.h>
#include <unistd.h>

namespace qel {

namespace {
constexpr size_t kBufferBytes = 1 << 16;
}

bool BinaryFile::open(const std::string& path, const char* mode) {
  close();
  file_ = std::fopen(path.c_str(), mode);
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IOFBF, kBufferBytes);
  pos_ = 0;
  last_ = Access::None;
  return true;
}

void BinaryFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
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
  if (!file_ || pos < 0 || !seekFor(pos, Access::Write)) return false;
  if (bytes == 0) return true;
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

bool BinaryFile::flush() { return file_ && std::fflush(file_) == 0; }

bool BinaryFile::sync() { return flush() && ::fsync(fileno(file_)) == 0; }

int64_t BinaryFile::size() {
  if (!file_) return -1;
  if (last_ == Access::Write) std::fflush(file_);
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace qel
