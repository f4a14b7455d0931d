#include "platform/textfile.h"

#include <cstring>

namespace qel::platform {

namespace {
// Most files read this way are a few lines long: the first block is small,
// and only a file that fills it is read on in large blocks.
constexpr size_t kFirstBlockBytes = 4 * 1024;
constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kUnsought = static_cast<size_t>(-1);
}  // namespace

LineReader::LineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")), owned_(true) {
  // Blocks are read into the reader's own buffer: a stream buffer would
  // only copy every byte once more (and cost an allocation per file).
  if (file_) std::setvbuf(file_, nullptr, _IONBF, 0);
}

LineReader::LineReader(std::FILE* stream) : file_(stream), owned_(false) {}

LineReader::~LineReader() {
  if (owned_ && file_) std::fclose(file_);
}

bool LineReader::refill() {
  // Not cleared: every byte read from the block was filled by fread first.
  // Nothing points into the old block when it is replaced.
  if (!block_ || (end_ == blockSize_ && blockSize_ < kBlockBytes)) {
    blockSize_ = block_ ? kBlockBytes : kFirstBlockBytes;
    block_ = std::make_unique_for_overwrite<char[]>(blockSize_);
  }
  at_ = 0;
  newline_ = kUnsought;
  // fread returns less than asked only at the end of the file (or on an
  // error): then there is nothing more to ask for.
  end_ = ended_ ? 0 : std::fread(block_.get(), 1, blockSize_, file_);
  ended_ = end_ < blockSize_;
  return end_ > 0;
}

bool LineReader::next(std::string& line) {
  line.clear();
  if (!file_) return false;
  if (!owned_) return nextFromStream(line);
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
  if (!file_) return true;
  if (owned_) return at_ == end_ && !refill();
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
