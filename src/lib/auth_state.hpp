#pragma once

#include <mutex>
#include <string>

#include "lib/http_client.hpp"

namespace palvinor {

// The native side's shared session state: the one HTTP client and the refresh
// lock, which `refresh_session` holds for its whole run so that refreshes
// happen one at a time.
struct AuthState {
  AuthState(const HttpClient& client, std::string apiBaseUrl)
      : http(client), apiBase(std::move(apiBaseUrl)) {}

  const HttpClient& http;
  const std::string apiBase;
  std::mutex refreshLock;
};

}  // namespace palvinor
