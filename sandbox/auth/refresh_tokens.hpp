#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// Opaque, single-use refresh tokens. Only their SHA-256 is stored.
class RefreshTokens {
 public:
  RefreshTokens(Database& db, std::chrono::seconds lifetime);

  std::string issue(const std::string& userId, TimePoint now);
  // The user of a token that is unused, unrevoked and unexpired; the token is used up
  // in the same step, so two concurrent redeems of one token cannot both succeed.
  std::optional<std::string> redeem(std::string_view token, TimePoint now);
  void revoke(std::string_view token, TimePoint now);

 private:
  Database& db_;
  std::chrono::seconds lifetime_;
};

}  // namespace palvinor::sandbox
