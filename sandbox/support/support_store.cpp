/*
 * Keeps contact-form messages in an SQL table and reads them back per account. The constructor
 * creates the table and its index if they are missing, so a store can be built on every start. add
 * stores one message under a fresh id. ofAccount rebuilds the messages in the order they were
 * received.
 */
#include "support/support_store.hpp"

#include "core/ids.hpp"

namespace palvinor::sandbox {
namespace {

// The index on (account_id, created_at) matches the filter and sort of ofAccount. IF NOT EXISTS
// makes rerunning the script on an existing database harmless.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS support_messages (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL,
  account_id TEXT NOT NULL,
  name TEXT NOT NULL,
  email TEXT NOT NULL,
  message TEXT NOT NULL,
  phone_country_code TEXT,
  phone_number TEXT,
  company_name TEXT,
  type TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS support_messages_account ON support_messages (account_id, created_at);
)sql";

}  // namespace

SupportStore::SupportStore(Database& db) : db_(db) { db_.runScript(kSchema); }

StoredSupportMessage SupportStore::add(const std::string& userId, const std::string& accountId,
                                       const SupportMessage& message,
                                       const std::string& createdAt) {
  // The returned record does not carry the account id, which is only written to the table.
  StoredSupportMessage stored{newId(), userId, message, createdAt};
  // Both phone parts are taken from the same optional, so the two phone columns are either both
  // set or both empty; ofAccount relies on this when it tests only the number column.
  const std::optional<std::string> countryCode =
      message.phone ? std::optional(message.phone->countryCode) : std::nullopt;
  const std::optional<std::string> number =
      message.phone ? std::optional(message.phone->number) : std::nullopt;
  db_.execute(
      "INSERT INTO support_messages (id, user_id, account_id, name, email, message, "
      "phone_country_code, phone_number, company_name, type, created_at) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {stored.id, userId, accountId, message.name, message.email, message.message, countryCode,
       number, message.companyName, message.type, createdAt});
  return stored;
}

// Rows with equal created_at keep insertion order through the rowid tie-break.
std::vector<StoredSupportMessage> SupportStore::ofAccount(const std::string& accountId) {
  std::vector<StoredSupportMessage> found;
  db_.query(
      "SELECT id, user_id, name, email, message, phone_country_code, phone_number, "
      "company_name, type, created_at FROM support_messages WHERE account_id = ? "
      "ORDER BY created_at, rowid",
      {accountId}, [&found](const Row& row) {
        // Column indices follow the SELECT list: 0 id through 9 created_at. Reordering the SELECT
        // means renumbering every read below.
        StoredSupportMessage stored;
        stored.id = row.text(0);
        stored.userId = row.text(1);
        stored.message.name = row.text(2);
        stored.message.email = row.text(3);
        stored.message.message = row.text(4);
        // A phone is rebuilt only when phone_number (column 6) is not null, mirroring how add
        // writes both columns together.
        if (!row.isNull(6)) stored.message.phone = SupportPhone{row.text(5), row.text(6)};
        stored.message.companyName = row.optionalText(7);
        stored.message.type = row.text(8);
        stored.createdAt = row.text(9);
        found.push_back(std::move(stored));
      });
  return found;
}

}  // namespace palvinor::sandbox
