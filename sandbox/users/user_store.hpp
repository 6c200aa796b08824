#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.hpp"
#include "core/user.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

class UserStore {
 public:
  explicit UserStore(Database& db);

  std::optional<User> findById(std::string_view id);
  // E-mail addresses are compared without regard to case.
  std::optional<User> findByEmail(std::string_view email);

  // Keeps an existing record with the same id or e-mail untouched, so seeding a
  // database file twice is harmless.
  void insertIfAbsent(const User& user);

  // Writes the profile fields (names, e-mail, phone, pictures) and `updatedAt` of an
  // existing record.
  void updateProfile(const User& user);

  // First sign-in of an unknown address: the real service opens a new account for it.
  User createOwner(std::string_view email, TimePoint now);

  // Everyone who works in the account, owner first, then in the order they joined.
  std::vector<User> ofAccount(const std::string& accountId);
  void setAdminPermissions(const std::string& id, const nlohmann::json& permissions,
                           const std::string& updatedAt);
  // The user is gone: their next refresh or request with an old token is refused.
  void remove(const std::string& id);

  Database& database() { return db_; }

 private:
  std::optional<User> findOne(std::string_view whereClause, const std::string& value);

  Database& db_;
};

}  // namespace palvinor::sandbox
