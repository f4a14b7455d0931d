#include "qelmp/collection/binary_file.h"

#include <limits.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <latch>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/regular_file.h"
#include "platform/worker_threads.h"

namespace qel {

namespace {
// Written back this far beyond where the last sync in the background began,
// a file is synced in the background again: on a virtual machine, a
// commit of 16 MB then waited 3 ms for its syncs instead of 10.
constexpr int64_t kBackgroundSyncStep = int64_t{4} << 20;
// The first begins sooner: the disk then works on the new data while the
// rest of it is put together, not from the fourth megabyte on, which left
// the disk idle through most of a sort of 16 MB (that ended 2-3 ms later).
// Files of a megabyte or two are synced once, at the end.
constexpr int64_t kFirstBackgroundSync = int64_t{2} << 20;
}  // namespace

bool BinaryFile::open(const std::string& path, const char* mode, size_t bufferBytes) {
  close();
  path_ = path;
  file_ = platform::openRegularStream(path, mode);
  if (!file_) {
    noteFileFailure("open", path, errno);
    return false;
  }
  bufferBytes = platform::fileBufferBytes(bufferBytes);
  if (!buffer_ || bufferBytes_ != bufferBytes) {
    buffer_ = std::make_unique_for_overwrite<char[]>(bufferBytes);
    bufferBytes_ = bufferBytes;
    readAhead_.reset();  // made again at the new width
  }
  std::setvbuf(file_, buffer_.get(), _IOFBF, bufferBytes);
  readAheadLength_ = 0;
  wrote_ = false;
  pos_ = 0;
  last_ = Access::None;
  writebackEnd_ = 0;
  reserved_ = false;
  backgroundSyncEnd_ = 0;
  streamBehind_ = false;
  return true;
}

bool BinaryFile::failed(const char* step) {
  noteFileFailure(step, path_, errno);
  readAheadLength_ = 0;
  pos_ = -1;  // forces a seek next time; also clears the end-of-file state
  last_ = Access::None;
  if (file_) std::clearerr(file_);
  return false;
}

bool BinaryFile::close() {
  bool ok = true;
  if (file_) {
    backgroundSync_.finish();
    // Closing puts what is still buffered into the file; a refused step
    // drops it, as a failing write would.
    const bool refused = unflushed_ && !fileStep("close", path_);
    if (refused) __fpurge(file_);
    if (reserved_ && !refused && std::fflush(file_) == 0) releaseReserved();
    if (std::fclose(file_) != 0 && unflushed_ && !refused) {
      noteFileFailure("close", path_, errno);
      ok = false;
    }
    ok = ok && !refused;
  }
  file_ = nullptr;
  unflushed_ = false;
  readAheadLength_ = 0;
  pos_ = -1;
  last_ = Access::None;
  return ok;
}

void BinaryFile::abandon() {
  if (file_) {
    backgroundSync_.finish();
    __fpurge(file_);
    releaseReserved();
    std::fclose(file_);
  }
  file_ = nullptr;
  unflushed_ = false;
  readAheadLength_ = 0;
  pos_ = -1;
  last_ = Access::None;
}

void BinaryFile::discardBuffer() {
  readAheadLength_ = 0;
  pos_ = -1;
  last_ = Access::None;
}

bool BinaryFile::seekFor(int64_t pos, Access access) {
  // The C library needs a positioning call between a write and a read.
  const bool turning = last_ != Access::None && last_ != access;
  if (pos != pos_ || turning || streamBehind_) {
    if (fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) return failed(access == Access::Write ? "write" : "read");
    pos_ = pos;
    streamBehind_ = false;
  }
  last_ = access;
  return true;
}

int64_t BinaryFile::readAheadStart(int64_t pos, int64_t end, int64_t width) const {
  const int64_t heldEnd = readAheadStart_ + readAheadLength_;
  // Bytes that reach past either edge of what is held: the next stretch
  // goes on from that edge the way the reader goes. From a boundary of the
  // width, it would mostly hold again what was held.
  if (readAheadLength_ > 0 && pos < heldEnd && end > heldEnd) return pos;
  if (readAheadLength_ > 0 && pos < readAheadStart_ && end > readAheadStart_) return std::max<int64_t>(0, end - width);
  // Elsewhere from a boundary of the width, as long as the bytes fit: a
  // reader going backwards finds as many of them held as one going forwards.
  return end <= pos / width * width + width ? pos / width * width : pos;
}

const unsigned char* BinaryFile::readAheadFrom(int64_t pos, size_t bytes) {
  const auto width = static_cast<int64_t>(bufferBytes_);
  const auto end = pos + static_cast<int64_t>(bytes);
  // What the handle has written may still be in the stream's buffer, not yet
  // in the file; a handle that writes reads through the stream.
  if (!file_ || wrote_ || pos < 0 || bytes == 0 || static_cast<int64_t>(bytes) > width / 2) return nullptr;
  if (!readAhead_) readAhead_ = std::make_unique_for_overwrite<unsigned char[]>(bufferBytes_);
  const int64_t start = readAheadStart(pos, end, width);
  readAheadLength_ = 0;
  const int64_t got = platform::readAt(fileno(file_), start, readAhead_.get(), bufferBytes_);
  if (got < end - start) return nullptr;
  readAheadStart_ = start;
  readAheadLength_ = got;
  return readInPlace(pos, bytes);
}

bool BinaryFile::readAt(int64_t pos, void* buffer, size_t bytes) {
  if (!file_ || pos < 0) return false;
  if (const unsigned char* held = wrote_ ? nullptr : readInPlace(pos, bytes)) {
    std::memcpy(buffer, held, bytes);
    return true;
  }
  if (!seekFor(pos, Access::Read)) return false;
  if (bytes == 0) return true;
  // A file is used by one thread at a time: the stream's lock is not needed,
  // and it costs as much as copying a header record.
  const size_t got = fread_unlocked(buffer, 1, bytes, file_);
  if (got != bytes) {
    if (!std::ferror(file_)) errno = 0;  // the file ends before: no system error
    return failed("read");
  }
  pos_ += static_cast<int64_t>(bytes);
  return true;
}

int64_t BinaryFile::readDirect(int64_t pos, void* buffer, size_t bytes) {
  if (!file_ || pos < 0) return -1;
  const int64_t got = platform::readAt(fileno(file_), pos, buffer, bytes);
  if (got < 0) noteFileFailure("read", path_, errno);
  return got;
}

bool BinaryFile::writeAt(int64_t pos, const void* buffer, size_t bytes) {
  if (!file_ || pos < 0) return false;
  wrote_ = true;
  readAheadLength_ = 0;
  if (!fileStep("write", path_)) return false;
  if (!seekFor(pos, Access::Write)) return false;
  if (bytes == 0) return true;
  unflushed_ = true;
  const size_t put = std::fwrite(buffer, 1, bytes, file_);
  if (put != bytes) return failed("write");
  pos_ += static_cast<int64_t>(bytes);
  return true;
}

bool BinaryFile::writeGathered(int64_t pos, std::span<iovec> pieces) {
  if (!file_ || pos < 0) return false;
  wrote_ = true;
  readAheadLength_ = 0;
  if (!fileStep("write", path_) || !flush()) return false;
  int64_t at = pos;
  for (;;) {
    while (!pieces.empty() && pieces.front().iov_len == 0) pieces = pieces.subspan(1);
    if (pieces.empty()) break;
    const auto count = static_cast<int>(std::min<size_t>(pieces.size(), IOV_MAX));
    ssize_t n = ::pwritev(fileno(file_), pieces.data(), count, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return failed("write");
    }
    at += n;
    for (; n > 0 && !pieces.empty(); pieces = pieces.subspan(1)) {
      iovec& first = pieces.front();
      if (static_cast<size_t>(n) < first.iov_len) {
        first.iov_base = static_cast<char*>(first.iov_base) + n;
        first.iov_len -= static_cast<size_t>(n);
        break;
      }
      n -= static_cast<ssize_t>(first.iov_len);
    }
  }
  // The stream goes on behind the pieces.
  pos_ = at;
  last_ = Access::None;
  streamBehind_ = true;
  return true;
}

bool BinaryFile::flush() {
  if (!file_) return false;
  if (!unflushed_) return true;
  unflushed_ = false;
  if (!fileStep("flush", path_)) return false;
  if (std::fflush(file_) != 0) return failed("write");
  return true;
}

bool BinaryFile::startWriteback() {
  if (!flush()) return false;
  // A page still being written to stays out: a write into a page on its
  // way to the disk would wait for it.
  constexpr int64_t kPage = 4096;
  const int64_t end = pos_ / kPage * kPage;
  if (end > writebackEnd_) {
    platform::startWriteback(fileno(file_), writebackEnd_, end - writebackEnd_);
    writebackEnd_ = end;
  }
  // Written out is not yet on the disk where the disk is a virtual
  // machine's: its host keeps the writes until a sync, which then waits
  // for all of them at once.
  const int64_t step = backgroundSyncEnd_ == 0 ? kFirstBackgroundSync : kBackgroundSyncStep;
  if (platform::syncsToDisk() && end - backgroundSyncEnd_ >= step && backgroundSync_.start(fileno(file_)))
    backgroundSyncEnd_ = end;
  return true;
}

void BinaryFile::reserve(int64_t pos, int64_t bytes) {
  if (file_ && platform::reserveFileBlocks(fileno(file_), pos, bytes)) reserved_ = true;
}

// A refusal leaves blocks taken beyond the end, never the file's bytes
// changed: nothing to report.
void BinaryFile::releaseReserved() {
  if (std::exchange(reserved_, false)) platform::releaseBlocksBeyondEnd(fileno(file_));
}

bool BinaryFile::sync() {
  if (!flush()) return false;
  if (!fileStep("sync", path_)) return false;
  releaseReserved();
  if (const int early = backgroundSync_.finish(); early != 0) {
    noteFileFailure("sync", path_, early);
    return false;
  }
  if (!platform::syncToDisk(fileno(file_))) {
    noteFileFailure("sync", path_, errno);
    return false;
  }
  return true;
}

bool BinaryFile::syncTogether(std::span<BinaryFile* const> files) {
  struct Pending {
    BinaryFile* file;
    int error = 0;
  };
  std::vector<Pending> pending;
  for (BinaryFile* f : files) {
    if (!f || !f->isOpen()) continue;
    if (!f->flush() || !fileStep("sync", f->path_)) return false;
    f->releaseReserved();
    pending.push_back({f, f->backgroundSync_.finish()});
  }
  auto syncOne = [](Pending& p) {
    if (p.error == 0 && !platform::syncToDisk(fileno(p.file->file_))) p.error = errno;
  };
  // The first waits in this thread and each other one on a kept worker
  // thread, so that the waits overlap. With syncing turned off nothing
  // waits, and handing them out would cost more than all of them.
  const size_t here = platform::syncsToDisk() ? std::min<size_t>(1, pending.size()) : pending.size();
  std::latch helped(static_cast<std::ptrdiff_t>(pending.size() - here));
  for (size_t i = here; i < pending.size(); ++i) {
    platform::runOnWorkerThread([&syncOne, &p = pending[i], &helped] {
      syncOne(p);
      helped.count_down();
    });
  }
  for (size_t i = 0; i < here; ++i) syncOne(pending[i]);
  helped.wait();
  for (const Pending& p : pending) {
    if (p.error == 0) continue;
    noteFileFailure("sync", p.file->path_, p.error);
    return false;
  }
  return true;
}

int64_t BinaryFile::size() {
  if (!file_) return -1;
  if (last_ == Access::Write && !flush()) return -1;
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace qel
