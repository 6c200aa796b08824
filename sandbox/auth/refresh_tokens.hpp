#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// Opaque, single-use refresh tokens. Only their SHA-256 is stored. Every token belongs
// to the family of the sign-in it descends from; presenting a token that was already
// used means it was copied, so the whole family is revoked (refresh-token rotation with
// reuse detection), the thief's copy and the rightful holder's newer token alike.
class RefreshTokens {
 public:
  struct Rotated {
    std::string userId;
    std::string token;
  };

  RefreshTokens(Database& db, std::chrono::seconds lifetime);

  // The first token of a new sign-in, in a family of its own.
  std::string issue(const std::string& userId, TimePoint now);
  // Uses up an unused, unrevoked, unexpired token and answers its user with its
  // successor in the same family, in one step, so two concurrent rotations of one
  // token cannot both succeed. A token already used revokes its family.
  std::optional<Rotated> rotate(std::string_view token, TimePoint now);
  // Ends the token's sign-in: the token and every other one of its family.
  void revoke(std::string_view token, TimePoint now);

 private:
  std::string insert(const std::string& userId, const std::string& familyId, TimePoint now);
  void revokeFamilyOf(const std::string& tokenHash, std::int64_t nowSeconds);

  Database& db_;
  std::chrono::seconds lifetime_;
};

}  // namespace palvinor::sandbox
