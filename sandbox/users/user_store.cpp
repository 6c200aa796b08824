/*
 * Stores users in one SQLite table and maps rows to User values. Every read selects the same
 * column list, which userOf decodes by position, so the list and userOf must change together.
 * createOwner takes the database lock and checks the address before inserting; the other writes
 * run single statements and leave locking to the caller.
 */
#include "users/user_store.hpp"

#include "core/ids.hpp"
#include "core/iso_time.hpp"

namespace palvinor::sandbox {
namespace {

constexpr const char* kUserStoreSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  type TEXT NOT NULL,
  role TEXT NOT NULL DEFAULT '',
  first_name TEXT NOT NULL DEFAULT '',
  last_name TEXT NOT NULL DEFAULT '',
  phone_country_code TEXT,
  phone_number TEXT,
  admin_permissions TEXT,
  profile_pictures TEXT NOT NULL DEFAULT '[]',
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
)sql";

constexpr const char* kUserStoreColumns =
    "SELECT id, account_id, email, type, role, first_name, last_name, phone_country_code, "
    "phone_number, admin_permissions, profile_pictures, created_at, updated_at FROM users ";

// The column indexes follow kUserStoreColumns; a reordered select would fill the wrong fields.
User userOf(const Row& row) {
  User user;
  user.id = row.text(0);
  user.accountId = row.text(1);
  user.email = row.text(2);
  user.type = row.text(3);
  user.role = row.text(4);
  user.firstName = row.text(5);
  user.lastName = row.text(6);
  // A phone is set only when both its parts are stored; one part alone is dropped.
  if (!row.isNull(7) && !row.isNull(8)) user.phone = Phone{row.text(7), row.text(8)};
  // A null column leaves adminPermissions empty; nlohmann::json::parse throws on text that is not
  // JSON.
  if (auto permissions = row.optionalText(9)) {
    user.adminPermissions = nlohmann::json::parse(*permissions);
  }
  user.profilePictures = nlohmann::json::parse(row.text(10));
  user.createdAt = row.text(11);
  user.updatedAt = row.text(12);
  return user;
}

}  // namespace

UserStore::UserStore(Database& db) : db_(db) { db_.runScript(kUserStoreSchema); }

std::optional<User> UserStore::findById(std::string_view id) {
  return findOne("WHERE id = ?", std::string(id));
}

std::optional<User> UserStore::findByEmail(std::string_view email) {
  return findOne("WHERE email = ?", std::string(email));
}

std::optional<User> UserStore::findOne(std::string_view whereClause, const std::string& value) {
  std::optional<User> user;
  // Each row overwrites user; with id and e-mail unique at most one row matches.
  db_.query(std::string(kUserStoreColumns) + std::string(whereClause), {value},
            [&](const Row& row) { user = userOf(row); });
  return user;
}

void UserStore::insertIfAbsent(const User& user) {
  std::optional<std::string> permissions;
  if (user.adminPermissions) permissions = user.adminPermissions->dump();
  std::optional<std::string> countryCode, number;
  if (user.phone) {
    countryCode = user.phone->countryCode;
    number = user.phone->number;
  }
  // OR IGNORE skips the row when its id or e-mail is already taken, leaving the stored record as
  // it was.
  db_.execute(
      "INSERT OR IGNORE INTO users (id, account_id, email, type, role, first_name, last_name, "
      "phone_country_code, phone_number, admin_permissions, profile_pictures, created_at, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {user.id, user.accountId, user.email, user.type, user.role, user.firstName, user.lastName,
       countryCode, number, permissions, user.profilePictures.dump(), user.createdAt,
       user.updatedAt});
}

void UserStore::updateProfile(const User& user) {
  std::optional<std::string> countryCode, number;
  if (user.phone) {
    countryCode = user.phone->countryCode;
    number = user.phone->number;
  }
  // Type, role, account and permissions are not written here.
  db_.execute(
      "UPDATE users SET email = ?, first_name = ?, last_name = ?, phone_country_code = ?, "
      "phone_number = ?, profile_pictures = ?, updated_at = ? WHERE id = ?",
      {user.email, user.firstName, user.lastName, countryCode, number, user.profilePictures.dump(),
       user.updatedAt, user.id});
}

User UserStore::createOwner(std::string_view email, TimePoint now) {
  auto guard = db_.lock();
  // An existing address is returned as stored, whatever its type or account.
  if (auto existing = findByEmail(email)) return *existing;
  User user;
  user.id = newId();
  // The owner's id doubles as the account id, so each new owner opens an account of their own.
  user.accountId = user.id;
  user.email = std::string(email);
  user.type = user_type::kBusinessOwner;
  user.role = "owner";
  user.createdAt = user.updatedAt = toIsoUtc(now);
  insertIfAbsent(user);
  return user;
}

std::vector<User> UserStore::ofAccount(const std::string& accountId) {
  std::vector<User> users;
  db_.query(std::string(kUserStoreColumns) +
                "WHERE account_id = ? ORDER BY type <> 'BUSINESS_OWNER', created_at, rowid",
            {accountId}, [&](const Row& row) { users.push_back(userOf(row)); });
  return users;
}

void UserStore::setAdminPermissions(const std::string& id, const nlohmann::json& permissions,
                                    const std::string& updatedAt) {
  db_.execute("UPDATE users SET admin_permissions = ?, updated_at = ? WHERE id = ?",
              {permissions.dump(), updatedAt, id});
}

void UserStore::remove(const std::string& id) {
  db_.execute("DELETE FROM users WHERE id = ?", {id});
}

}  // namespace palvinor::sandbox
