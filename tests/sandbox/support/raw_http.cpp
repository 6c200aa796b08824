/*
 * Speaks HTTP/1.x over a bare loopback TCP socket, so tests can send requests exactly as written
 * and read the raw answer. exchangeRaw connects and sends, then reads until the head is complete.
 * Unless only the head is wanted, it keeps reading until the head's framing says the body is done,
 * the server closes, or the single deadline passes. statusOf and bodyOf then pick the raw answer
 * apart.
 */
#include "support/raw_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstring>

namespace palvinor::sandbox::testing {
namespace {

// Owns one socket descriptor and closes it when it goes out of scope. Copying is deleted so the
// descriptor can never be closed twice; SOCK_CLOEXEC keeps it out of child processes.
class Socket {
 public:
  Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

using Clock = std::chrono::steady_clock;

// Waits for the socket to be readable until `deadline`; false on timeout.
bool waitReadable(int fd, Clock::time_point deadline) {
  // The time left is recomputed on each call, so every wait in the read loop together stays within
  // one deadline.
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return false;
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, static_cast<int>(left)) > 0;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE.
    // The loop resends the rest after partial sends.
    const auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// How the body after the head ends, read from the head's framing headers.
struct Framing {
  std::optional<std::size_t> contentLength;
  bool chunked = false;
};

Framing framingOf(std::string_view head) {
  Framing framing;
  // The head is lowercased so header names match in any case. Searching with the leading CRLF
  // matches a name only at the start of a header line. The 17 skipped characters are that CRLF
  // plus "content-length:".
  const std::string lower = lowered(head);
  if (const auto at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
    auto start = at + 17;
    while (start < lower.size() && lower[start] == ' ') ++start;
    std::size_t value = 0;
    auto [end, ec] = std::from_chars(lower.data() + start, lower.data() + lower.size(), value);
    if (ec == std::errc()) framing.contentLength = value;
  }
  // Chunked is recognised only when the value follows a single space and begins with "chunked".
  framing.chunked = lower.find("\r\ntransfer-encoding: chunked") != std::string::npos;
  return framing;
}

bool bodyComplete(std::string_view body, const Framing& framing) {
  // Content-Length wins when both are present. With neither, the body never counts as complete, so
  // reading runs until the server closes or the deadline passes.
  if (framing.contentLength) return body.size() >= *framing.contentLength;
  if (framing.chunked)
    return body.starts_with("0\r\n\r\n") || body.find("\r\n0\r\n\r\n") != body.npos;
  return false;
}

}  // namespace

std::optional<std::string> exchangeRaw(int port, std::string_view request,
                                       std::chrono::milliseconds timeout, Read read) {
  Socket socket;
  if (socket.fd() < 0) return std::nullopt;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    return std::nullopt;
  }
  // A server may answer and close before it has read everything (a refused oversized
  // request), so a failed send is not yet a failed exchange.
  sendAll(socket.fd(), request);

  const auto deadline = Clock::now() + timeout;
  std::string answer;
  std::optional<std::size_t> headEnd;
  Framing framing;
  char buffer[16384];
  while (waitReadable(socket.fd(), deadline)) {
    const auto got = ::recv(socket.fd(), buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
    if (!headEnd) {
      const auto end = answer.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      headEnd = end + 4;
      if (read == Read::HeadOnly) break;
      // The head passed ends after the last header's CRLF, without the blank line.
      framing = framingOf(std::string_view(answer).substr(0, end + 2));
    }
    // Checked on every read, including the one that completed the head, so a body that arrived
    // with the head ends the loop at once.
    if (bodyComplete(std::string_view(answer).substr(*headEnd), framing)) break;
  }
  // Bytes without a complete head count as no answer.
  if (!headEnd) return std::nullopt;
  return answer;
}

int statusOf(std::string_view answer) {
  // Expects a status line such as "HTTP/1.1 404 Not Found": the code is bytes 9 to 11, here 404.
  if (!(answer.starts_with("HTTP/1.1 ") || answer.starts_with("HTTP/1.0 ")) || answer.size() < 12) {
    return 0;
  }
  int status = 0;
  auto [end, ec] = std::from_chars(answer.data() + 9, answer.data() + 12, status);
  // All three bytes must be digits, and the next byte, if any, must be a space or CR, so "HTTP/1.1
  // 2000" gives 0.
  if (ec != std::errc() || end != answer.data() + 12) return 0;
  if (answer.size() > 12 && answer[12] != ' ' && answer[12] != '\r') return 0;
  return status;
}

std::string_view bodyOf(std::string_view answer) {
  const auto end = answer.find("\r\n\r\n");
  // Returns an empty view when the head has no terminating blank line.
  return end == std::string_view::npos ? std::string_view() : answer.substr(end + 4);
}

}  // namespace palvinor::sandbox::testing
