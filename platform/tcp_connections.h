#pragma once
// The TCP connections of this process, so that work given up can be cut off
// its server: a library call that waits for a server (the netCDF library's
// remote open) cannot be stopped from outside, but fails at once when its
// connection is shut down under it, as when the server hangs up. Only
// connections made after a snapshot are cut, so whatever was connected
// before keeps its connections; the program makes no other TCP connections
// meanwhile.
#include <sys/types.h>

#include <vector>

namespace qel::platform {

class TcpConnections {
 public:
  // The connections open now.
  static TcpConnections now();
  // Shuts down (both ways) every TCP connection of the process that was not
  // open in this snapshot; how many it shut down.
  int cutNewer() const;

 private:
  std::vector<ino_t> sockets_;  // the sockets' inode numbers, sorted
};

}  // namespace qel::platform
