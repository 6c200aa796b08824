/*
 * Keeps single-use authorisation codes in a mutex-guarded map. issue files a grant under a fresh
 * random code, and redeem removes the code before looking at its expiry, so a used, expired or
 * unknown code all yield nothing.
 */
#include "oauth/oauth_grants.hpp"

#include "crypto/base64url.hpp"
#include "crypto/random.hpp"

namespace palvinor::sandbox {

std::string OAuthGrants::issue(OAuthGrant grant) {
  auto bytes = randomBytes(24);
  // "/" and "+" in codes would exercise the client's decoding like Google's do.
  std::string code = "4/" + base64UrlEncode(std::string(bytes.begin(), bytes.end()));
  std::lock_guard lock(mutex_);
  grants_.emplace(code, std::move(grant));
  return code;
}

std::optional<OAuthGrant> OAuthGrants::redeem(const std::string& code, TimePoint now) {
  std::lock_guard lock(mutex_);
  auto found = grants_.find(code);
  if (found == grants_.end()) return std::nullopt;
  auto grant = std::move(found->second);
  grants_.erase(found);
  if (grant.expires <= now) return std::nullopt;
  return grant;
}

}  // namespace palvinor::sandbox
