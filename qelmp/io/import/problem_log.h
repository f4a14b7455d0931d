#pragma once
// The problem report of an import, appended a line at a time. The file
// stays open from the line that opened it until close(): a file with a
// problem on every row would otherwise be opened and closed once per row.
// Every line reaches the file at once, unbuffered, so that the report can
// be read at any time.
#include <string>

namespace qel {

class ProblemLog {
 public:
  ProblemLog() = default;
  ~ProblemLog() { close(); }
  ProblemLog(const ProblemLog&) = delete;
  ProblemLog& operator=(const ProblemLog&) = delete;

  // Appends line (up to a NUL it may hold) and a line end to the file at
  // path, made when missing; false when the line could not be written.
  bool append(const std::string& path, const std::string& line);
  void close();

 private:
  int fd_ = -1;
  std::string path_;  // of the open file
};

}  // namespace qel
