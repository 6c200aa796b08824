/*
 * Issues and checks signed access tokens: issue puts the user's id, email, type and the issue and
 * expiry seconds into a JWT, and verify accepts only a correctly signed token whose claims all
 * have the expected JSON types and whose expiry is still ahead.
 */
#include "auth/access_tokens.hpp"

namespace palvinor::sandbox {

std::string AccessTokens::issue(const User& user, TimePoint now) const {
  const auto issuedAt = toUnixSeconds(now);
  return signer_.sign({{"sub", user.id},
                       {"email", user.email},
                       {"type", user.type},
                       {"iat", issuedAt},
                       {"exp", issuedAt + lifetime_.count()}});
}

std::optional<AccessClaims> AccessTokens::verify(std::string_view token, TimePoint now) const {
  auto claims = signer_.verify(token);
  if (!claims) return std::nullopt;
  const auto& c = *claims;
  const auto isText = [&](const char* key) { return c.contains(key) && c[key].is_string(); };
  const auto isNumber = [&](const char* key) {
    return c.contains(key) && c[key].is_number_integer();
  };
  // A missing or mistyped claim rejects the token instead of reaching the JSON conversions below,
  // which would throw on a wrong type.
  if (!isText("sub") || !isText("email") || !isText("type") || !isNumber("iat") ||
      !isNumber("exp")) {
    return std::nullopt;
  }
  AccessClaims result{c["sub"], c["email"], c["type"], c["iat"], c["exp"]};
  // Expiry is exclusive: a token with exp 1000 is rejected at second 1000 itself.
  if (toUnixSeconds(now) >= result.expiresAt) return std::nullopt;
  return result;
}

}  // namespace palvinor::sandbox
