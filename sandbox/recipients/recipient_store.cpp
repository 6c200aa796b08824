/*
 * Stores notification recipients in the email_recipients table, one row per bot, type and address,
 * and converts them to JSON for the routes. The constructor creates the table when it is missing.
 * Reads map each row to a Recipient in column order. addIfAbsent depends on the table's unique
 * key, and remove deletes a batch inside one transaction.
 */
#include "recipients/recipient_store.hpp"

namespace palvinor::sandbox {
namespace {

// The UNIQUE key is what lets INSERT OR IGNORE in addIfAbsent skip a repeated address. The match
// is exact, so callers must normalise case before inserting.
constexpr const char* kRecipientStoreSchema = R"sql(
CREATE TABLE IF NOT EXISTS email_recipients (
  id TEXT PRIMARY KEY,
  chatbot_id TEXT NOT NULL,
  type TEXT NOT NULL,
  email TEXT NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (chatbot_id, type, email)
);
)sql";

}  // namespace

// The comparison is exact and case-sensitive, so "lead" is rejected.
bool isRecipientType(std::string_view type) {
  return type == recipient_type::kChatLog || type == recipient_type::kHandoff ||
         type == recipient_type::kLead;
}

nlohmann::json toJson(const Recipient& recipient) {
  return {{"id", recipient.id},
          {"chatbotId", recipient.chatbotId},
          {"type", recipient.type},
          {"email", recipient.email},
          {"createdAt", recipient.createdAt}};
}

RecipientStore::RecipientStore(Database& db) : db_(db) { db_.runScript(kRecipientStoreSchema); }

std::optional<Recipient> RecipientStore::find(const std::string& id) {
  std::optional<Recipient> found;
  db_.query("SELECT id, chatbot_id, type, email, created_at FROM email_recipients WHERE id = ?",
            {id}, [&](const Row& row) {
              found = Recipient{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)};
            });
  return found;
}

std::vector<Recipient> RecipientStore::list(const std::string& chatbotId, const std::string& type) {
  std::vector<Recipient> recipients;
  // When recipients share a created_at, as the rows from one bulk request do, rowid keeps them in
  // insertion order.
  db_.query(
      "SELECT id, chatbot_id, type, email, created_at FROM email_recipients "
      "WHERE chatbot_id = ? AND type = ? ORDER BY created_at, rowid",
      {chatbotId, type}, [&](const Row& row) {
        recipients.push_back(
            Recipient{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)});
      });
  return recipients;
}

void RecipientStore::addIfAbsent(const Recipient& recipient) {
  // When the bot, type and address already exist, the new id is discarded and nothing changes.
  db_.execute(
      "INSERT OR IGNORE INTO email_recipients (id, chatbot_id, type, email, created_at) "
      "VALUES (?, ?, ?, ?, ?)",
      {recipient.id, recipient.chatbotId, recipient.type, recipient.email, recipient.createdAt});
}

int RecipientStore::remove(const std::vector<std::string>& ids) {
  int removed = 0;
  // The transaction makes the batch all or nothing. An unknown id adds zero to the count.
  db_.transaction([&] {
    for (const auto& id : ids) {
      removed += db_.execute("DELETE FROM email_recipients WHERE id = ?", {id});
    }
  });
  return removed;
}

}  // namespace palvinor::sandbox
