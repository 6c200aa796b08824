#include "chatbots/chatbot_store.hpp"

#include "chatbots/chatbot_rows.hpp"

namespace palvinor::sandbox {

const SortColumns& chatbotSortColumns() {
  static const SortColumns columns{
      {"createdAt", "created_at"}, {"updatedAt", "updated_at"}, {"name", "name"}};
  return columns;
}

ChatbotStore::ChatbotStore(Database& db) : db_(db) { ensureChatbotSchema(db_); }

std::vector<Chatbot> ChatbotStore::page(const std::string& accountId, const PageQuery& query,
                                        const SortColumns& sortable) {
  std::vector<Chatbot> bots;
  // The id breaks ties so bots created in the same millisecond keep a stable order.
  db_.query(std::string(kChatbotColumns) + "WHERE account_id = ? " +
                orderByClause(query, sortable) + ", id LIMIT ? OFFSET ?",
            {accountId, query.limit, query.offset()},
            [&](const Row& row) { bots.push_back(chatbotFromRow(row)); });
  return bots;
}

std::int64_t ChatbotStore::count(const std::string& accountId) {
  return db_.queryInteger("SELECT COUNT(*) FROM chatbots WHERE account_id = ?", {accountId})
      .value_or(0);
}

std::vector<Chatbot> ChatbotStore::all(const std::string& accountId) {
  std::vector<Chatbot> bots;
  db_.query(std::string(kChatbotColumns) + "WHERE account_id = ? ORDER BY created_at, id",
            {accountId}, [&](const Row& row) { bots.push_back(chatbotFromRow(row)); });
  return bots;
}

BotTotals ChatbotStore::totals(const std::string& accountId) {
  BotTotals totals;
  db_.query(
      "SELECT COUNT(*), COALESCE(SUM(is_public = 0), 0), COALESCE(SUM(is_active), 0), "
      "COALESCE(SUM(chat_limit), 0), COALESCE(SUM(messages_used), 0), "
      "COALESCE(SUM(training_characters), 0) FROM chatbots WHERE account_id = ?",
      {accountId}, [&](const Row& row) {
        totals = BotTotals{row.integer(0), row.integer(1), row.integer(2),
                           row.integer(3), row.integer(4), row.integer(5)};
      });
  return totals;
}

namespace {

constexpr const char* kInsert =
    " INTO chatbots (id, account_id, name, description, is_public, is_active, chat_limit, "
    "messages_used, ai_model_id, available_model_ids, ai_prompt_id, text_prompt, appearance, "
    "settings, training_characters, created_at, updated_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

void insertWith(Database& db, const char* verb, const Chatbot& bot) {
  db.execute(std::string(verb) + kInsert,
             {bot.id, bot.accountId, bot.name, bot.description, bot.isPublic, bot.isActive,
              bot.chatLimit, bot.messagesUsed, bot.aiModelId, bot.availableModelIds.dump(),
              bot.aiPromptId, bot.textPrompt, bot.appearance, bot.settings.dump(),
              bot.trainingCharacters, bot.createdAt, bot.updatedAt});
}

}  // namespace

void ChatbotStore::insert(const Chatbot& bot) { insertWith(db_, "INSERT", bot); }

void ChatbotStore::insertIfAbsent(const Chatbot& bot) { insertWith(db_, "INSERT OR IGNORE", bot); }

void ChatbotStore::save(const Chatbot& bot) {
  db_.execute(
      "UPDATE chatbots SET name = ?, description = ?, is_public = ?, is_active = ?, "
      "chat_limit = ?, messages_used = ?, ai_model_id = ?, available_model_ids = ?, "
      "ai_prompt_id = ?, text_prompt = ?, appearance = ?, settings = ?, "
      "training_characters = ?, updated_at = ? WHERE id = ?",
      {bot.name, bot.description, bot.isPublic, bot.isActive, bot.chatLimit, bot.messagesUsed,
       bot.aiModelId, bot.availableModelIds.dump(), bot.aiPromptId, bot.textPrompt, bot.appearance,
       bot.settings.dump(), bot.trainingCharacters, bot.updatedAt, bot.id});
}

int ChatbotStore::setActive(const std::string& accountId, const std::vector<std::string>& ids,
                            bool active, const std::string& now) {
  int changed = 0;
  for (const auto& id : ids) {
    changed += db_.execute(
        "UPDATE chatbots SET is_active = ?, updated_at = ? WHERE id = ? AND account_id = ?",
        {active, now, id, accountId});
  }
  return changed;
}

void ChatbotStore::remove(const std::string& id) {
  db_.execute("DELETE FROM chatbots WHERE id = ?", {id});
}

}  // namespace palvinor::sandbox
