/*
 * Reads and writes the chatbots table for one account at a time: paged and full listings, a count,
 * aggregate totals for plan meters, inserts, whole-record saves, bulk activation, message charging
 * and deletion. Every listing selects through kChatbotColumns and rebuilds records with
 * chatbotFromRow, so that SELECT list and the row reader stay paired. The constructor ensures the
 * schema before any other call, and the store keeps only a reference to the database, which must
 * outlive it. Each method is a single statement or a loop of them; callers that must check limits
 * and write against one state take the database lock themselves.
 */
#include "chatbots/chatbot_store.hpp"

#include "chatbots/chatbot_rows.hpp"

namespace palvinor::sandbox {

// Client-facing sort keys paired with the columns they order by; for example createdAt sorts on
// created_at. The map is built once, on first call, and reused.
const SortColumns& chatbotSortColumns() {
  static const SortColumns columns{
      {"createdAt", "created_at"}, {"updatedAt", "updated_at"}, {"name", "name"}};
  return columns;
}

ChatbotStore::ChatbotStore(Database& db) : db_(db) { ensureChatbotSchema(db_); }

// The query supplies the ORDER BY through orderByClause, then its limit and offset; for example
// limit 10 with offset 20 returns rows 21 to 30 of the sorted list.
std::vector<Chatbot> ChatbotStore::page(const std::string& accountId, const PageQuery& query,
                                        const SortColumns& sortable) {
  std::vector<Chatbot> chatbots;
  // The id breaks ties so bots created in the same millisecond keep a stable order.
  db_.query(std::string(kChatbotColumns) + "WHERE account_id = ? " +
                orderByClause(query, sortable) + ", id LIMIT ? OFFSET ?",
            {accountId, query.limit, query.offset()},
            [&](const Row& row) { chatbots.push_back(chatbotFromRow(row)); });
  return chatbots;
}

std::int64_t ChatbotStore::count(const std::string& accountId) {
  // value_or(0) covers a query that yields no integer.
  return db_.queryInteger("SELECT COUNT(*) FROM chatbots WHERE account_id = ?", {accountId})
      .value_or(0);
}

std::vector<Chatbot> ChatbotStore::all(const std::string& accountId) {
  std::vector<Chatbot> chatbots;
  db_.query(std::string(kChatbotColumns) + "WHERE account_id = ? ORDER BY created_at, id",
            {accountId}, [&](const Row& row) { chatbots.push_back(chatbotFromRow(row)); });
  return chatbots;
}

ChatbotTotals ChatbotStore::totals(const std::string& accountId) {
  ChatbotTotals totals;
  // SUM(is_public = 0) counts private bots because the comparison gives 1 or 0. COALESCE turns the
  // NULL that SUM returns over zero rows into 0, so an account with no bots gets all zeros. The
  // callback runs for the single aggregate row and fills the fields in SELECT order.
  db_.query(
      "SELECT COUNT(*), COALESCE(SUM(is_public = 0), 0), COALESCE(SUM(is_active), 0), "
      "COALESCE(SUM(chat_limit), 0), COALESCE(SUM(messages_used), 0), "
      "COALESCE(SUM(training_characters), 0) FROM chatbots WHERE account_id = ?",
      {accountId}, [&](const Row& row) {
        totals = ChatbotTotals{row.integer(0), row.integer(1), row.integer(2),
                               row.integer(3), row.integer(4), row.integer(5)};
      });
  return totals;
}

namespace {

// Shared tail of both insert statements, with the verb prefixed. Its 17 placeholders match the
// order of insertWith's arguments, column for column.
constexpr const char* kInsert =
    " INTO chatbots (id, account_id, name, description, is_public, is_active, chat_limit, "
    "messages_used, ai_model_id, available_model_ids, ai_prompt_id, text_prompt, appearance, "
    "settings, training_characters, created_at, updated_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// availableModelIds and settings are JSON and are written as their dump() text.
void insertWith(Database& db, const char* verb, const Chatbot& chatbot) {
  db.execute(
      std::string(verb) + kInsert,
      {chatbot.id, chatbot.accountId, chatbot.name, chatbot.description, chatbot.isPublic,
       chatbot.isActive, chatbot.chatLimit, chatbot.messagesUsed, chatbot.aiModelId,
       chatbot.availableModelIds.dump(), chatbot.aiPromptId, chatbot.textPrompt, chatbot.appearance,
       chatbot.settings.dump(), chatbot.trainingCharacters, chatbot.createdAt, chatbot.updatedAt});
}

}  // namespace

void ChatbotStore::insert(const Chatbot& chatbot) { insertWith(db_, "INSERT", chatbot); }

// INSERT OR IGNORE skips a row that conflicts with an existing one, such as one with the same id,
// and leaves the stored record as it was.
void ChatbotStore::insertIfAbsent(const Chatbot& chatbot) {
  insertWith(db_, "INSERT OR IGNORE", chatbot);
}

// id, account_id and created_at are not in the SET list, so a save never moves a bot to another
// account or changes its creation time; an id with no row updates nothing.
void ChatbotStore::save(const Chatbot& chatbot) {
  db_.execute(
      "UPDATE chatbots SET name = ?, description = ?, is_public = ?, is_active = ?, "
      "chat_limit = ?, messages_used = ?, ai_model_id = ?, available_model_ids = ?, "
      "ai_prompt_id = ?, text_prompt = ?, appearance = ?, settings = ?, "
      "training_characters = ?, updated_at = ? WHERE id = ?",
      {chatbot.name, chatbot.description, chatbot.isPublic, chatbot.isActive, chatbot.chatLimit,
       chatbot.messagesUsed, chatbot.aiModelId, chatbot.availableModelIds.dump(),
       chatbot.aiPromptId, chatbot.textPrompt, chatbot.appearance, chatbot.settings.dump(),
       chatbot.trainingCharacters, chatbot.updatedAt, chatbot.id});
}

// Runs one UPDATE per id and sums the changed-row counts. The account_id condition makes an
// unknown or foreign id add 0, so ids [a, b, x] with x foreign give 2.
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

void ChatbotStore::chargeMessages(const std::string& id, std::int64_t credits) {
  // The addition happens in SQL rather than as a read and a write back, so two charges of 3 on a
  // bot at 10 end at 16.
  db_.execute("UPDATE chatbots SET messages_used = messages_used + ? WHERE id = ?", {credits, id});
}

void ChatbotStore::remove(const std::string& id) {
  // Removes only the chatbots row; the bot's rows in other tables are removed through
  // purgeChatbot.
  db_.execute("DELETE FROM chatbots WHERE id = ?", {id});
}

}  // namespace palvinor::sandbox
