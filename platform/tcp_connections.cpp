#include "platform/tcp_connections.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qel::platform {

namespace {

// Every open descriptor of the process that is a socket, with its inode.
std::vector<std::pair<int, ino_t>> openSockets() {
  std::vector<std::pair<int, ino_t>> sockets;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return sockets;
  const int own = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == own) continue;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) == 0 && S_ISSOCK(st.st_mode))
      sockets.emplace_back(static_cast<int>(fd), st.st_ino);
  }
  ::closedir(dir);
  return sockets;
}

bool isTcp(int fd) {
  int domain = 0, type = 0;
  socklen_t size = sizeof domain;
  if (::getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) != 0 || (domain != AF_INET && domain != AF_INET6))
    return false;
  size = sizeof type;
  return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM;
}

}  // namespace

TcpConnections TcpConnections::now() {
  TcpConnections snapshot;
  for (const auto& [fd, inode] : openSockets()) snapshot.sockets_.push_back(inode);
  std::sort(snapshot.sockets_.begin(), snapshot.sockets_.end());
  return snapshot;
}

int TcpConnections::cutNewer() const {
  int cut = 0;
  for (const auto& [fd, inode] : openSockets()) {
    if (std::binary_search(sockets_.begin(), sockets_.end(), inode)) continue;
    // Through a duplicate: the number may have been closed and given to
    // another file since it was listed, the duplicate is the socket checked.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) continue;
    struct stat st {};
    if (::fstat(own, &st) == 0 && st.st_ino == inode && S_ISSOCK(st.st_mode) && isTcp(own) &&
        ::shutdown(own, SHUT_RDWR) == 0)
      ++cut;
    ::close(own);
  }
  return cut;
}

}  // namespace qel::platform
