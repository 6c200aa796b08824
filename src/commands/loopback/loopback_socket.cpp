#include "commands/loopback/loopback_socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace palvinor {
namespace {

std::string systemError() { return std::strerror(errno); }

}  // namespace

LoopbackConnection::~LoopbackConnection() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LoopbackConnection::readOnce(std::chrono::milliseconds timeout, std::size_t maxBytes) {
  timeval limit{};
  // Splits the timeout into seconds and microseconds: 1500 ms gives 1 s and 500000 µs.
  limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  limit.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::string bytes(maxBytes, '\0');
  ssize_t got = ::recv(fd_, bytes.data(), bytes.size(), 0);
  // A timeout, a closed peer and an error all give an empty string.
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

void LoopbackConnection::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the send fails instead and the loop
    // stops.
    ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

Result<LoopbackListener> LoopbackListener::open() {
  using Opened = Result<LoopbackListener>;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Opened::failure(systemError());
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname below reads back the port it picked.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 128) != 0) {
    auto error = systemError();
    ::close(fd);
    return Opened::failure(error);
  }
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    auto error = systemError();
    ::close(fd);
    return Opened::failure(error);
  }
  // From here the listener owns the descriptor and closes it.
  return Opened::success(LoopbackListener(fd, ntohs(address.sin_port)));
}

LoopbackListener::~LoopbackListener() {
  if (fd_ >= 0) ::close(fd_);
}

Status LoopbackListener::makeNonBlocking() {
  int flags = ::fcntl(fd_, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK) != 0) {
    return Status::failure(systemError());
  }
  return Status::success();
}

LoopbackListener::Accepted LoopbackListener::accept() {
  for (;;) {
    int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0) {
      // Accepted sockets do not inherit O_NONBLOCK on Linux; the read below
      // relies on the receive timeout.
      return LoopbackConnection(connection);
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return NothingWaiting{};
    // A connection that died while queued is not the listener's failure.
    if (errno == ECONNABORTED) return NothingWaiting{};
    return AcceptFailed{systemError()};
  }
}

}  // namespace palvinor
