/*
 * Persists which chatbots each user is given, one row per (user, chatbot) pair. Permissions are
 * stored as JSON text, and a position column keeps the order of assignment. Every read goes
 * through fromRow, which parses the permissions back. grants() then interprets those permissions
 * for one area and action.
 */
#include "chatbots/assignments.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kAssignmentSchema = R"sql(
CREATE TABLE IF NOT EXISTS chatbot_assignments (
  user_id TEXT NOT NULL,
  chatbot_id TEXT NOT NULL,
  permissions TEXT NOT NULL DEFAULT '{}',
  position INTEGER NOT NULL,
  PRIMARY KEY (user_id, chatbot_id)
);
)sql";

// Column indices follow the SELECT lists below. Malformed permissions text makes the JSON parse
// throw.
Assignment fromRow(const Row& row) {
  return Assignment{row.text(0), row.text(1), nlohmann::json::parse(row.text(2))};
}

}  // namespace

// The table is created here, so every method can assume it exists.
AssignmentStore::AssignmentStore(Database& db) : db_(db) { db_.runScript(kAssignmentSchema); }

void AssignmentStore::assignIfAbsent(const Assignment& assignment) {
  // The count and the insert both run while this lock is held.
  auto lock = db_.lock();
  // The new row goes after the user's existing ones. A user with 2 assignments gets position 2.
  const auto position =
      db_.queryInteger("SELECT COUNT(*) FROM chatbot_assignments WHERE user_id = ?",
                       {assignment.userId})
          .value_or(0);
  // An existing (user, chatbot) pair is left untouched, keeping its permissions and position.
  db_.execute(
      "INSERT OR IGNORE INTO chatbot_assignments (user_id, chatbot_id, permissions, position) "
      "VALUES (?, ?, ?, ?)",
      {assignment.userId, assignment.chatbotId, assignment.permissions.dump(), position});
}

std::vector<Assignment> AssignmentStore::forUser(const std::string& userId) {
  std::vector<Assignment> out;
  db_.query(
      "SELECT user_id, chatbot_id, permissions FROM chatbot_assignments WHERE user_id = ? "
      "ORDER BY position",
      {userId}, [&](const Row& row) { out.push_back(fromRow(row)); });
  return out;
}

std::optional<Assignment> AssignmentStore::find(const std::string& userId,
                                                const std::string& chatbotId) {
  std::optional<Assignment> out;
  db_.query(
      "SELECT user_id, chatbot_id, permissions FROM chatbot_assignments "
      "WHERE user_id = ? AND chatbot_id = ?",
      {userId, chatbotId}, [&](const Row& row) { out = fromRow(row); });
  return out;
}

void AssignmentStore::removeChatbot(const std::string& chatbotId) {
  db_.execute("DELETE FROM chatbot_assignments WHERE chatbot_id = ?", {chatbotId});
}

// The user's old rows are deleted first, then rows are written with positions 0..n-1. If a
// chatbotId appears twice, OR REPLACE keeps the later entry, and its position leaves a gap.
void AssignmentStore::replaceForUser(const std::string& userId,
                                     const std::vector<Assignment>& assignments) {
  removeUser(userId);
  for (std::size_t position = 0; position < assignments.size(); ++position) {
    db_.execute(
        "INSERT OR REPLACE INTO chatbot_assignments (user_id, chatbot_id, permissions, position) "
        "VALUES (?, ?, ?, ?)",
        {userId, assignments[position].chatbotId, assignments[position].permissions.dump(),
         static_cast<std::int64_t>(position)});
  }
}

void AssignmentStore::removeUser(const std::string& userId) {
  db_.execute("DELETE FROM chatbot_assignments WHERE user_id = ?", {userId});
}

// A missing area, a non-object value or a non-boolean flag all count as denied. For example,
// "edit": "true" (a string) is not a grant.
bool grants(const Assignment& assignment, const std::string& area, const std::string& action) {
  const auto& permissions = assignment.permissions;
  if (!permissions.is_object() || !permissions.contains(area)) return false;
  const auto& set = permissions.at(area);
  return set.is_object() && set.contains(action) && set.at(action).is_boolean() &&
         set.at(action).get<bool>();
}

}  // namespace palvinor::sandbox
