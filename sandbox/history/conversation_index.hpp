#pragma once

#include <string>
#include <vector>

#include "db/database.hpp"
#include "shared/record_filter.hpp"

namespace palvinor::sandbox {

// Finds a bot's conversations by text and time for the chat logs: a read-only view over
// the conversation tables.
class ConversationIndex {
 public:
  explicit ConversationIndex(Database& db) : db_(db) {}

  // Ids, newest first, of the conversations started inside the filter's window whose title
  // or any message contains the search text.
  std::vector<std::string> matching(const std::string& chatbotId, const RecordFilter& filter);

 private:
  Database& db_;
};

}  // namespace palvinor::sandbox
