#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace palvinor::sandbox {

// What a bot's deployment protections say, read from its `settings` with the defaults a
// bot that never changed them has: no visitor login, no rate limit (30 a 60-minute window
// once on), no domain allowlist.
struct DeploySettings {
  bool whitelistEnabled = false;
  bool rateLimitEnabled = false;
  int rateLimitMessages = 30;
  int rateLimitWindowMinutes = 60;
  bool domainActive = false;
  std::vector<std::string> domains;
  std::vector<std::string> authorizedEmails;
};

DeploySettings readDeploySettings(const nlohmann::json& settings);

// Applies a domain-settings body (any of `rateLimit` {enabled, rateLimitMessages?,
// rateLimitWindowMinutes?}, `domainActive`, `domains`) to `settings`, leaving what the
// body does not name. Throws the 400 listing every failed rule before changing anything.
void applyDomainSettings(nlohmann::json& settings, const nlohmann::json& body);

}  // namespace palvinor::sandbox
