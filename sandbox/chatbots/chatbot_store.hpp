#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chatbots/chatbot.hpp"
#include "db/database.hpp"
#include "http/paging.hpp"

namespace palvinor::sandbox {

// What an account's bots add up to, for its meters and limits.
struct ChatbotTotals {
  std::int64_t count = 0;
  std::int64_t privateCount = 0;
  std::int64_t activeCount = 0;
  std::int64_t allocated = 0;
  std::int64_t used = 0;
  std::int64_t trainingCharacters = 0;
};

class ChatbotStore {
 public:
  explicit ChatbotStore(Database& db);

  Database& db() { return db_; }

  std::optional<Chatbot> find(const std::string& id) { return findChatbot(db_, id); }
  std::vector<Chatbot> page(const std::string& accountId, const PageQuery& query,
                            const SortColumns& sortable);
  std::int64_t count(const std::string& accountId);
  // Oldest first.
  std::vector<Chatbot> all(const std::string& accountId);
  ChatbotTotals totals(const std::string& accountId);

  void insert(const Chatbot& chatbot);
  // Seeding a database file twice keeps what is there.
  void insertIfAbsent(const Chatbot& chatbot);
  // Writes every editable column of the record back.
  void save(const Chatbot& chatbot);
  // Only the account's own bots change; answers how many did.
  int setActive(const std::string& accountId, const std::vector<std::string>& ids, bool active,
                const std::string& now);
  void remove(const std::string& id);
  // Counts `credits` more messages used, in one statement so concurrent answers add up.
  void chargeMessages(const std::string& id, std::int64_t credits);

 private:
  Database& db_;
};

// Sortable fields of the chatbot list.
const SortColumns& chatbotSortColumns();

}  // namespace palvinor::sandbox
