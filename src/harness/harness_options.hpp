#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace palvinor {

struct HarnessOptions {
  std::string apiBase;
  std::string credentials = "memory";  // "memory" or "system"
  std::string saveAnswer = "cancel";   // a file path, a folder, or "cancel"
  // The update service's settings; the build's when not given.
  std::optional<std::string> updateManifest;
  std::optional<std::string> updatePublicKey;
  std::optional<std::string> updateTarget;
  // Shorter network patience, so tests of a silent backend end quickly; the
  // HTTP client's own defaults when not given.
  std::optional<long> httpConnectTimeoutMs;
  std::optional<long> httpStallSeconds;
};

// Parses the harness's command line (without the program name).
Result<HarnessOptions> parseHarnessOptions(const std::vector<std::string>& args,
                                           std::string defaultApiBase);

}  // namespace palvinor
