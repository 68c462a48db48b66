// A non-blocking connect to 127.0.0.1, given up after the time-out.
#include "engine/platform/loopback_probe.h"

#include <arpa/inet.h>   // Required for: inet_pton()
#include <fcntl.h>       // Required for: fcntl(), O_NONBLOCK
#include <netinet/in.h>  // Required for: sockaddr_in
#include <poll.h>        // Required for: poll()
#include <sys/socket.h>  // Required for: socket(), connect(), getsockopt()
#include <unistd.h>      // Required for: close()

#include <cerrno>
#include <cstdint>

namespace qv {
namespace {

bool connectWithin(int fd, const sockaddr_in& addr, int timeoutMs) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return true;
  if (errno != EINPROGRESS) return false;
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, timeoutMs) != 1) return false;
  int err = 0;
  socklen_t len = sizeof err;
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

}  // namespace

bool loopbackAnswers(int port, int timeoutMs) {
  if (port < 1 || port > 65535) return false;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
  bool ok = connectWithin(fd, addr, timeoutMs);
  ::close(fd);
  return ok;
}

}  // namespace qv
