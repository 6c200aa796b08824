#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

// Who is e-mailed about a chatbot's chat logs, handoff requests and leads.
namespace recipient_type {
inline constexpr const char* kChatLog = "CHATLOG";
inline constexpr const char* kHandoff = "HANDOFF";
inline constexpr const char* kLead = "LEAD";
}  // namespace recipient_type

bool isRecipientType(std::string_view type);

struct Recipient {
  std::string id;
  std::string chatbotId;
  std::string type;
  std::string email;
  std::string createdAt;
};

nlohmann::json toJson(const Recipient& recipient);

class RecipientStore {
 public:
  explicit RecipientStore(Database& db);

  std::optional<Recipient> find(const std::string& id);
  // Oldest first, the order in which they were added.
  std::vector<Recipient> list(const std::string& chatbotId, const std::string& type);
  // An address already stored for that bot and type is kept as it is.
  void addIfAbsent(const Recipient& recipient);
  // Returns how many entries went.
  int remove(const std::vector<std::string>& ids);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
