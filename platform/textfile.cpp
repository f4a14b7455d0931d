#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace qel::platform {

namespace {
// Most files read this way are a few lines long: the first block is small,
// and only a file that fills it is read on in large blocks.
constexpr size_t kFirstBlockBytes = 4 * 1024;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kUnsought = static_cast<size_t>(-1);

// The block after the first: large, but no larger than what is left of a
// file of its own (and one byte to see its end), so that a file of a few
// blocks' worth does not get a block it cannot fill.
size_t nextBlockBytes(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kBlockBytes;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0 || st.st_size < at) return kBlockBytes;
  return std::clamp(static_cast<size_t>(st.st_size - at) + 1, kFirstBlockBytes, kBlockBytes);
}

}  // namespace

LineReader::LineReader(const std::string& path) : fd_(openRegularFile(path, O_RDONLY)) {
  if (fd_ < 0) error_ = errno;
}

LineReader::LineReader(std::FILE* stream) : file_(stream) {}

LineReader::~LineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineReader::refill() {
  // Not cleared: every byte read from the block was filled by read first.
  // Nothing points into the old block when it is replaced.
  if (!block_ || (end_ == blockSize_ && blockSize_ < kBlockBytes)) {
    blockSize_ = block_ ? nextBlockBytes(fd_) : kFirstBlockBytes;
    block_ = std::make_unique_for_overwrite<char[]>(blockSize_);
  }
  at_ = 0;
  newline_ = kUnsought;
  // As fread would: the block filled up to the end of the file, a failing
  // read ending it. Once the system has said the file ended it is not asked
  // again.
  end_ = 0;
  while (!ended_ && end_ < blockSize_) {
    const ssize_t n = ::read(fd_, block_.get() + end_, blockSize_ - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ended_ = true;
    else end_ += static_cast<size_t>(n);
  }
  return end_ > 0;
}

bool LineReader::next(std::string& line) {
  line.clear();
  if (file_) return nextFromStream(line);
  if (fd_ < 0) return false;
  bool started = false;
  for (;;) {
    if (at_ == end_ && !refill()) {
      if (!started) return false;
      break;
    }
    started = true;
    const char* from = block_.get() + at_;
    const char* last = block_.get() + end_;
    // The next LF of the block is looked for once, not once per line (a
    // file of lone CRs has none).
    if (newline_ == kUnsought || newline_ < at_) {
      const void* lf = std::memchr(from, '\n', static_cast<size_t>(last - from));
      newline_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - block_.get()) : end_;
    }
    const char* stop = block_.get() + newline_;
    if (const void* cr = std::memchr(from, '\r', static_cast<size_t>(stop - from))) stop = static_cast<const char*>(cr);
    line.append(from, stop);
    at_ = static_cast<size_t>(stop - block_.get());
    if (stop == last) continue;
    ++at_;
    // CR LF is one line end, also across two blocks.
    if (*stop == '\r' && (at_ < end_ || refill()) && block_[at_] == '\n') ++at_;
    break;
  }
  ++lineNumber_;
  return true;
}

bool LineReader::nextFromStream(std::string& line) {
  int c = getc_unlocked(file_);
  if (c == EOF) return false;
  for (; c != EOF; c = getc_unlocked(file_)) {
    if (c == '\n') break;
    if (c == '\r') {
      int following = getc_unlocked(file_);
      if (following != '\n' && following != EOF) std::ungetc(following, file_);
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  ++lineNumber_;
  return true;
}

bool LineReader::atEnd() {
  if (fd_ >= 0) return at_ == end_ && !refill();
  if (!file_) return true;
  const int c = getc_unlocked(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

std::vector<std::string> readTextLines(const std::string& path) {
  std::vector<std::string> lines;
  LineReader reader(path);
  std::string line;
  while (reader.next(line)) lines.push_back(line);
  return lines;
}

}  // namespace qel::platform
