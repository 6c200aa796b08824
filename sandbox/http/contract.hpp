#pragma once

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace palvinor::sandbox {

inline constexpr std::size_t kPayloadLimitBytes = 8 * 1024 * 1024;

struct ContractOptions {
  std::size_t payloadLimitBytes = kPayloadLimitBytes;
  // Upload routes that take larger bodies than the rest, and what a body over their limit
  // is told. The library reads bodies up to the larger limit; the router holds every
  // other route to payloadLimitBytes (Router::acceptLargeBodies).
  std::vector<std::string> largeBodyPaths;
  std::size_t largeBodyLimitBytes = kPayloadLimitBytes;
  std::string largeBodyRefusal = "Request body is larger than the limit";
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
