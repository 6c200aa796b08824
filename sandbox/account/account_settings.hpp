#pragma once

#include <string>

#include "db/database.hpp"

namespace palvinor::sandbox {

// Account-wide preferences that are not part of the plan.
class AccountSettings {
 public:
  explicit AccountSettings(Database& db);

  // The IANA time zone the account's figures are counted in; "UTC" until one is set.
  std::string timeZone(const std::string& accountId);
  void setTimeZone(const std::string& accountId, const std::string& zone);
  // Leaves a zone set earlier (a database file seeded before) untouched.
  void setTimeZoneIfUnset(const std::string& accountId, const std::string& zone);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
