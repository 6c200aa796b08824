/*
 * Answers the chat-log search under one database lock, in two passes. The first pass reads message
 * texts and collects the conversations that have a matching message. The second walks the bot's
 * conversations newest first and keeps each one inside the window that matched by message or by
 * title.
 */
#include "history/conversation_index.hpp"

#include <set>

namespace palvinor::sandbox {

std::vector<std::string> ConversationIndex::matching(const std::string& chatbotId,
                                                     const RecordFilter& filter) {
  auto lock = db_.lock();
  std::set<std::string> found;
  if (filter.search) {
    db_.query(
        "SELECT m.conversation_id, m.content FROM conversation_messages m JOIN conversations c "
        "ON c.id = m.conversation_id WHERE c.chatbot_id = ?",
        {chatbotId}, [&](const Row& row) {
          if (containsFolded(row.text(1), *filter.search)) found.insert(row.text(0));
        });
  }
  std::vector<std::string> ids;
  db_.query(
      "SELECT id, created_at, COALESCE(title, '') FROM conversations WHERE chatbot_id = ? "
      "ORDER BY created_at DESC, id DESC",
      {chatbotId}, [&](const Row& row) {
        const auto id = row.text(0);
        if (!filter.admitsTime(row.text(1))) return;
        // A title match alone admits a conversation, and with no search text every conversation in
        // the window passes.
        if (filter.search && !found.contains(id) && !containsFolded(row.text(2), *filter.search)) {
          return;
        }
        ids.push_back(id);
      });
  return ids;
}

}  // namespace palvinor::sandbox
