#include "qelmp/io/import/problem_log.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/regular_file.h"

namespace qel {

bool ProblemLog::append(const std::string& path, const std::string& line) {
  if (fd_ >= 0 && path != path_) close();
  if (fd_ < 0) {
    fd_ = platform::openRegularFile(path, O_WRONLY | O_CREAT | O_APPEND);
    if (fd_ < 0) return false;
    path_ = path;
  }
  // Line and line end in one write, so that a reader never sees a line
  // without its end.
  std::string text(line.c_str());
  text += '\n';
  return platform::writeAll(fd_, text);
}

void ProblemLog::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace qel
