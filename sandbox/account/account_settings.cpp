/*
 * Keeps one time zone row per account in the account_settings table, which the constructor creates
 * when it is missing. Reads fall back to UTC when the account has no row.
 */
#include "account/account_settings.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kAccountSettingsSchema = R"sql(
CREATE TABLE IF NOT EXISTS account_settings (
  account_id TEXT PRIMARY KEY,
  time_zone TEXT NOT NULL
);
)sql";

constexpr const char* kDefaultTimeZone = "UTC";

}  // namespace

AccountSettings::AccountSettings(Database& db) : db_(db) { db_.runScript(kAccountSettingsSchema); }

std::string AccountSettings::timeZone(const std::string& accountId) {
  std::string zone = kDefaultTimeZone;
  // account_id is the primary key, so at most one row matches and the callback runs zero times or
  // once.
  db_.query("SELECT time_zone FROM account_settings WHERE account_id = ?", {accountId},
            [&](const Row& row) { zone = row.text(0); });
  return zone;
}

void AccountSettings::setTimeZone(const std::string& accountId, const std::string& zone) {
  db_.execute(
      "INSERT INTO account_settings (account_id, time_zone) VALUES (?, ?) "
      "ON CONFLICT (account_id) DO UPDATE SET time_zone = excluded.time_zone",
      {accountId, zone});
}

void AccountSettings::setTimeZoneIfUnset(const std::string& accountId, const std::string& zone) {
  // INSERT OR IGNORE keeps an existing row, where setTimeZone's upsert overwrites it.
  db_.execute("INSERT OR IGNORE INTO account_settings (account_id, time_zone) VALUES (?, ?)",
              {accountId, zone});
}

}  // namespace palvinor::sandbox
