#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/clock.hpp"

namespace palvinor::sandbox {

// What the consent page granted: who, for which redirect, and the PKCE
// challenge the exchange must answer.
struct OAuthGrant {
  std::string email;
  std::string redirectUri;
  std::string codeChallenge;
  TimePoint expires;
};

// Authorisation codes of the stand-in consent page: single use, ten minutes.
class OAuthGrants {
 public:
  std::string issue(OAuthGrant grant);
  // The grant of `code`, which stops working either way.
  std::optional<OAuthGrant> redeem(const std::string& code, TimePoint now);

 private:
  std::mutex mutex_;
  std::map<std::string, OAuthGrant> grants_;
};

}  // namespace palvinor::sandbox
