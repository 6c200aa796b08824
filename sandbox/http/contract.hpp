#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <string>

namespace palvinor::sandbox {

inline constexpr std::size_t kPayloadLimitBytes = 8 * 1024 * 1024;

struct ContractOptions {
  std::size_t payloadLimitBytes = kPayloadLimitBytes;
  std::size_t workerThreads = 32;
  // Receives one line per answered request; empty to stay silent.
  std::function<void(const std::string&)> requestLog;
};

// What every answer shares, whatever the route: only requests for the sandbox's own
// host, request text that is UTF-8 without control characters, CORS for the app and dev
// origins, preflight answers, a body limit, and JSON error bodies for refusals that
// happen before or outside a route (unknown path, oversized or unreadable request).
// Log lines escape what the request carried.
void applyContract(httplib::Server& server, const ContractOptions& options);

}  // namespace palvinor::sandbox
