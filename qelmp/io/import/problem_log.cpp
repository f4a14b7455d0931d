#include "qelmp/io/import/problem_log.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qel {

void ProblemLog::append(const std::string& path, const std::string& line) {
  if (fd_ >= 0 && path != path_) close();
  if (fd_ < 0) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    path_ = path;
  }
  char lineEnd = '\n';
  iovec parts[2] = {{const_cast<char*>(line.c_str()), std::strlen(line.c_str())}, {&lineEnd, 1}};
  int count = 2;
  iovec* next = parts;
  while (count > 0) {
    const ssize_t n = ::writev(fd_, next, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    size_t done = static_cast<size_t>(n);
    while (count > 0 && done >= next->iov_len) {
      done -= next->iov_len;
      ++next;
      --count;
    }
    if (count > 0) {
      next->iov_base = static_cast<char*>(next->iov_base) + done;
      next->iov_len -= done;
    }
  }
}

void ProblemLog::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace qel
