#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"
#include "support/support_message.hpp"

namespace palvinor::sandbox {

struct StoredSupportMessage {
  std::string id;
  std::string userId;
  SupportMessage message;
  std::string createdAt;
};

// Support messages as received, kept with the signed-in user who sent them.
class SupportStore {
 public:
  explicit SupportStore(Database& db);

  StoredSupportMessage add(const std::string& userId, const std::string& accountId,
                           const SupportMessage& message, const std::string& createdAt);
  // Oldest first.
  std::vector<StoredSupportMessage> ofAccount(const std::string& accountId);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
