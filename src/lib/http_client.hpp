#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/result.hpp"

namespace palvinor {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct HttpResponse {
  long status = 0;
  std::string body;
};

// The native side's one HTTP client. Safe to use from many threads at once;
// connections are cached and shared between requests. No timeouts are set: a
// request waits as long as its connection lasts. A transport failure answers
// the transport library's own error text.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  Result<HttpResponse> send(const HttpRequest& request) const;

 private:
  struct Shared;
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
