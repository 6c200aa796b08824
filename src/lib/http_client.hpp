#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"

namespace palvinor {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Past this many body bytes the transfer stops and fails with
  // kBodyOverLimit; 0 for no limit.
  std::uint64_t maxBodyBytes = 0;
};

// The failure of a request whose body went past its maxBodyBytes.
inline constexpr const char* kBodyOverLimit = "the response body is over its size limit";

struct HttpResponse {
  long status = 0;
  std::string body;
};

// Told about a download as it arrives: once when the body starts (with the
// announced size, if any), then once per received chunk.
struct DownloadObserver {
  std::function<void(std::optional<std::uint64_t> contentLength)> started;
  std::function<void(std::size_t chunkLength)> received;
};

// How long a request may wait on the other end. There is no limit on the
// whole request (a large download on a slow link is fine); a connection that
// cannot be made in time, or that stalls, fails instead of holding its thread
// (and, for a refresh, the refresh lock) for as long as the socket lives.
struct HttpClientOptions {
  std::chrono::milliseconds connectTimeout{std::chrono::seconds(10)};
  // A transfer slower than `stallBytesPerSecond` for `stallTime` is given up;
  // the transport measures in whole seconds, so shorter times count as one.
  long stallBytesPerSecond = 1;
  std::chrono::seconds stallTime{30};
};

// The native side's one HTTP client. Safe to use from many threads at once;
// connections are cached and shared between requests. A transport failure
// (a refused or timed-out connection, a stalled transfer) answers the
// transport library's own error text.
class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  Result<HttpResponse> send(const HttpRequest& request) const;
  // Like send(), reporting the body's progress to `observer` on this thread.
  Result<HttpResponse> download(const HttpRequest& request, const DownloadObserver& observer) const;

 private:
  Result<HttpResponse> perform(const HttpRequest& request, const DownloadObserver* observer) const;
  struct Shared;
  HttpClientOptions options_;
  std::unique_ptr<Shared> shared_;
};

// Process-wide set-up of the transport library; one instance lives in main().
class HttpGlobalInit {
 public:
  HttpGlobalInit();
  ~HttpGlobalInit();
  HttpGlobalInit(const HttpGlobalInit&) = delete;
  HttpGlobalInit& operator=(const HttpGlobalInit&) = delete;
};

}  // namespace palvinor
