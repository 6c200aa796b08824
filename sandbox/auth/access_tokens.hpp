#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "auth/jwt.hpp"
#include "core/clock.hpp"
#include "core/user.hpp"

namespace palvinor::sandbox {

struct AccessClaims {
  std::string userId;
  std::string email;
  std::string type;
  std::int64_t issuedAt = 0;
  std::int64_t expiresAt = 0;
};

// Short-lived bearer tokens: JWTs with sub, email, type, iat and exp.
class AccessTokens {
 public:
  AccessTokens(JwtSigner signer, std::chrono::seconds lifetime)
      : signer_(std::move(signer)), lifetime_(lifetime) {}

  std::string issue(const User& user, TimePoint now) const;
  // Claims of a genuine token that has not expired at `now`.
  std::optional<AccessClaims> verify(std::string_view token, TimePoint now) const;

 private:
  JwtSigner signer_;
  std::chrono::seconds lifetime_;
};

}  // namespace palvinor::sandbox
