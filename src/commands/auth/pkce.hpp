#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace palvinor {

// RFC 4648 section 5 alphabet ("-" and "_"), without padding.
std::string base64UrlEncode(std::string_view bytes);

// base64url(SHA-256(verifier)), the S256 code challenge.
std::string codeChallengeFor(std::string_view verifier);

// The values of one sign-in attempt.
struct PkceValues {
  std::string verifier;   // 32 random bytes: 43 characters
  std::string challenge;  // 43 characters
  std::string state;      // 16 random bytes: 22 characters
};

// From OpenSSL's generator; fails only when it cannot give random bytes.
Result<PkceValues> makePkceValues();

}  // namespace palvinor
