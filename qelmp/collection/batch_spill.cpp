/*
 * Spreads pieces over the parts of one temporary file, each part gathering its pieces in an equal
 * slice of a buffer the caller owns. Pieces go in through add, which returns their file position
 * at once, though the bytes may still sit in memory; flush must therefore come before read. The
 * first failed write sets failed_, after which add and flush report failure for good.
 */
#include "qelmp/collection/batch_spill.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace qel {

namespace {
// A file without a name where the file system makes one, else one whose
// name goes at once.
int unnamedFile(const std::string& directory) {
  const std::string dir = directory.empty() ? "." : directory;
  const int fd = platform::openRegularFile(dir, O_TMPFILE | O_RDWR, 0600);
  if (fd >= 0) return fd;
  const std::string path = platform::createUniqueFile(dir, ".qelsort", ".tmp");
  if (path.empty()) return -1;
  const int named = platform::openRegularFile(path, O_RDWR);
  ::unlink(path.c_str());
  return named;
}
}  // namespace

BatchSpill::BatchSpill(const std::string& directory, const std::vector<size_t>& partBytes, unsigned char* buffers,
                       size_t bufferBytes)
    : fd_(unnamedFile(directory)), parts_(partBytes.size()) {
  // Rounded down: 100 bytes for 3 parts give 33 each, and the last byte stays unused.
  bufferBytes_ = parts_.empty() ? 0 : bufferBytes / parts_.size();
  int64_t start = 0;
  for (size_t p = 0; p < parts_.size(); ++p) {
    parts_[p].start = start;
    parts_[p].buffer = buffers + p * bufferBytes_;
    start += static_cast<int64_t>(partBytes[p]);
  }
}

BatchSpill::~BatchSpill() {
  if (fd_ >= 0) ::close(fd_);
}

bool BatchSpill::writeAt(int64_t pos, const unsigned char* bytes, size_t n) {
  while (n > 0 && !failed_) {
    const ssize_t wrote = ::pwrite(fd_, bytes, n, static_cast<off_t>(pos));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failed_ = true;
      break;
    }
    bytes += wrote;
    pos += wrote;
    n -= static_cast<size_t>(wrote);
  }
  return !failed_;
}

bool BatchSpill::writeOut(Part& part) {
  // The buffer holds the tail of what filled counts: start 1000, filled 300 and held 100 put it at
  // 1200.
  const bool written = writeAt(part.start + part.filled - static_cast<int64_t>(part.held), part.buffer, part.held);
  part.held = 0;
  return written;
}

int64_t BatchSpill::add(size_t p, const unsigned char* bytes, size_t n) {
  if (!good()) return -1;
  Part& part = parts_[p];
  const int64_t at = part.start + part.filled;
  // Must run before filled grows, as writeOut works out its position from filled and held.
  if (part.held + n > bufferBytes_ && !writeOut(part)) return -1;
  part.filled += static_cast<int64_t>(n);
  // A piece larger than the buffer goes on its own.
  if (n > bufferBytes_) return writeAt(at, bytes, n) ? at : -1;
  std::memcpy(part.buffer + part.held, bytes, n);
  part.held += n;
  return at;
}

bool BatchSpill::flush() {
  for (Part& part : parts_)
    if (part.held > 0) writeOut(part);
  return good();
}

int64_t BatchSpill::read(int64_t pos, unsigned char* into, size_t n) const {
  return platform::readAt(fd_, pos, into, n);
}

bool BatchSpill::release(int64_t pos, size_t n) const {
  // The hole reads as zeros and the file keeps its length, so positions handed out earlier stay
  // valid.
  return ::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(pos),
                     static_cast<off_t>(n)) == 0;
}

}  // namespace qel
