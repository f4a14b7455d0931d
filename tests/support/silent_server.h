#pragma once
// A TCP port on 127.0.0.1 whose connections the system takes but nobody ever
// answers: a network server that hangs.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace qel::test {

class SilentServer {
 public:
  SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(socket_, 16) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  // 0 when the port could not be opened.
  int port() const { return port_; }
  // Stops listening: the connections the system took but nobody answered
  // are reset, so whoever waits on them gets an error.
  void close() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
  }
  // An address of a file on it.
  std::string url(const std::string& file) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + file; }

 private:
  int socket_;
  int port_ = 0;
};

}  // namespace qel::test
