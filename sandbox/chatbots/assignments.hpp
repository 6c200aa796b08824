#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"

namespace palvinor::sandbox {

// A bot given to a team member, with what they may do per area: an object from area
// name (chatLogs, knowledgeBase, manageLeads, qna, tuneBot, appearance) to a partial set
// of view/add/edit/delete flags.
struct Assignment {
  std::string userId;
  std::string chatbotId;
  nlohmann::json permissions = nlohmann::json::object();
};

class AssignmentStore {
 public:
  explicit AssignmentStore(Database& db);

  void assignIfAbsent(const Assignment& assignment);
  // In the order they were given.
  std::vector<Assignment> forUser(const std::string& userId);
  std::optional<Assignment> find(const std::string& userId, const std::string& chatbotId);
  void removeChatbot(const std::string& chatbotId);
  // The user's bots become exactly `assignments`, in that order. Not a transaction of its
  // own: callers run it inside theirs.
  void replaceForUser(const std::string& userId, const std::vector<Assignment>& assignments);
  void removeUser(const std::string& userId);

 private:
  Database& db_;
};

// Whether an assignment grants `action` in `area`: only an explicit true counts.
bool grants(const Assignment& assignment, const std::string& area, const std::string& action);

}  // namespace palvinor::sandbox
