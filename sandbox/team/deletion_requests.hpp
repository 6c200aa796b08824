#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// The store's table: an answered request outlives the bot it names.
inline constexpr const char* kDeletionRequestTable = "chatbot_deletion_requests";

// How long a manager has to answer before a request lapses and the bot simply stays.
inline constexpr std::chrono::hours kDeletionRequestLifetime{24 * 7};

// An administrator asked to delete a bot; it keeps serving until a manager approves.
struct DeletionRequest {
  std::string id;
  std::string accountId;
  std::string chatbotId;
  std::string chatbotName;
  std::string requestedById;
  std::string requestedByName;
  std::string requestedByEmail;
  std::string reason;
  std::string requestedAt;
  std::string expiresAt;
  std::string status;  // PENDING, APPROVED or DENIED
  std::string denyReason;
};

class DeletionRequestStore {
 public:
  explicit DeletionRequestStore(Database& db);

  // A second request for a bot that already waits for an answer is that same request.
  DeletionRequest request(DeletionRequest request, TimePoint now);
  std::optional<DeletionRequest> find(const std::string& id);
  // Newest first; with PENDING, lapsed ones are left out.
  std::vector<DeletionRequest> ofAccount(const std::string& accountId, const std::string& status,
                                         TimePoint now);
  // Only a pending request changes; false when it was already answered.
  bool answer(const std::string& id, const std::string& status, const std::string& denyReason);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
