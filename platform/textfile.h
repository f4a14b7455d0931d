#pragma once
// Reading text files whatever their line ends: CR LF, LF or a lone CR all end a
// line, and a last line without a line end still counts. A path is read only
// when it names a regular file (regular_file.h).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace qel::platform {

class LineReader {
 public:
  // Opens the file for reading; good() tells whether that worked, error() why not.
  explicit LineReader(const std::string& path);
  // Reads from an already open stream, which stays the caller's.
  explicit LineReader(std::FILE* stream);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool good() const { return fd_ >= 0 || file_ != nullptr; }
  // The errno of an open that failed (regular_file.h: also what the path is instead).
  int error() const { return error_; }
  // The next line without its line end; false at the end of the file.
  bool next(std::string& line);
  // Whether no further line follows (also for a file that did not open).
  bool atEnd();
  // Number of lines returned so far (the 1-based number of the last line).
  long lineNumber() const { return lineNumber_; }

 private:
  // A file of its own is read in large blocks straight from the system (a
  // stream would buffer every byte a second time); a stream of the
  // caller's is read character by character, so that it stands right after
  // the last line returned.
  bool nextFromStream(std::string& line);
  bool refill();

  int fd_ = -1;                  // the file of its own
  int error_ = 0;
  std::FILE* file_ = nullptr;    // the caller's stream
  long lineNumber_ = 0;
  std::unique_ptr<char[]> block_;
  size_t blockSize_ = 0;
  size_t at_ = 0, end_ = 0;
  size_t newline_ = 0;  // the next LF in the block at or after at_ (end_: none), once sought
  bool ended_ = false;  // the last block read was the end of the file
};

// Every line of a file; empty when it cannot be read (a path that is no
// regular file included).
std::vector<std::string> readTextLines(const std::string& path);

}  // namespace qel::platform
