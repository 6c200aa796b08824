#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"

namespace palvinor {

// One accepted connection; closed when it goes away.
class LoopbackConnection {
 public:
  explicit LoopbackConnection(int fd) : fd_(fd) {}
  ~LoopbackConnection();
  LoopbackConnection(LoopbackConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  LoopbackConnection& operator=(LoopbackConnection&&) = delete;
  LoopbackConnection(const LoopbackConnection&) = delete;

  // One receive of at most `maxBytes` with the given timeout; a failed or
  // timed-out read gives no bytes.
  std::string readOnce(std::chrono::milliseconds timeout, std::size_t maxBytes);
  // Best effort: errors are ignored, the caller goes on all the same.
  void writeAll(std::string_view bytes);

 private:
  int fd_;
};

// A TCP listening socket on 127.0.0.1 with a port the system chose; closed
// when it goes away.
class LoopbackListener {
 public:
  // Binds 127.0.0.1:0 with a backlog of 128 and reads the port. The error is
  // the system's own text.
  static Result<LoopbackListener> open();

  ~LoopbackListener();
  LoopbackListener(LoopbackListener&& other) noexcept : fd_(other.fd_), port_(other.port_) {
    other.fd_ = -1;
  }
  LoopbackListener& operator=(LoopbackListener&&) = delete;
  LoopbackListener(const LoopbackListener&) = delete;

  int port() const { return port_; }
  Status makeNonBlocking();

  struct NothingWaiting {};
  struct AcceptFailed {
    std::string error;
  };
  using Accepted = std::variant<LoopbackConnection, NothingWaiting, AcceptFailed>;
  Accepted accept();

 private:
  LoopbackListener(int fd, int port) : fd_(fd), port_(port) {}
  int fd_;
  int port_;
};

inline constexpr std::chrono::milliseconds kLoopbackReadTimeout{5000};
inline constexpr std::size_t kLoopbackReadLimit = 8192;

}  // namespace palvinor
