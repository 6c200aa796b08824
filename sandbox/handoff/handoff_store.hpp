#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

namespace handoff_status {
inline constexpr const char* kPending = "PENDING";
inline constexpr const char* kInProgress = "IN_PROGRESS";
inline constexpr const char* kResolved = "RESOLVED";
inline constexpr const char* kCancelled = "CANCELLED";
}  // namespace handoff_status

bool isHandoffStatus(std::string_view status);
// Requests move forward only: pending → in progress → resolved, and either open state may
// be resolved or cancelled. Closed requests stay closed.
bool handoffTransitionAllowed(std::string_view from, std::string_view to);

// A visitor's request to talk to a human.
struct HandoffRequest {
  std::string id;
  std::string chatbotId;
  std::string status = handoff_status::kPending;
  std::optional<std::string> userName;
  std::optional<std::string> userEmail;
  std::optional<std::string> userMessage;
  std::optional<std::string> category;
  std::optional<std::string> statusNote;
  std::optional<std::string> conversationId;
  std::string createdAt;
  std::string updatedAt;
  // When staff first acted on it; the average response time is measured to this.
  std::optional<std::string> respondedAt;
};

nlohmann::json toJson(const HandoffRequest& request);

struct HandoffFilter {
  std::optional<std::string> search;  // lower-cased
  std::optional<std::string> status;
  std::optional<std::string> category;
};

struct HandoffCounts {
  int pending = 0;
  int inProgress = 0;
  int resolved = 0;
  int cancelled = 0;
  std::optional<double> avgResponseTimeMinutes;
};

HandoffCounts countHandoffs(const std::vector<HandoffRequest>& requests);

class HandoffStore {
 public:
  explicit HandoffStore(Database& db);

  void insertIfAbsent(const HandoffRequest& request);
  std::optional<HandoffRequest> find(const std::string& id);
  // Newest first.
  std::vector<HandoffRequest> list(const std::string& chatbotId, const HandoffFilter& filter);
  void updateStatus(const std::string& id, const std::string& status,
                    const std::optional<std::string>& note, const std::string& now);

  // Handoff is on for a bot until switched off.
  bool enabled(const std::string& chatbotId);
  void setEnabled(const std::string& chatbotId, bool enabled);
  void setEnabledIfUnset(const std::string& chatbotId, bool enabled);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
