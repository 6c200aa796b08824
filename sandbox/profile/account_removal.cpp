/*
 * Deletes what a removed user leaves behind, in one transaction taken under the database lock, so
 * all the deletes commit together.
 */
#include "profile/account_removal.hpp"

#include <set>
#include <string>

#include "chatbots/chatbot_purge.hpp"

namespace palvinor::sandbox {

void removeAccountData(Database& db, const User& user) {
  const bool wholeAccount = user.type == user_type::kBusinessOwner;
  auto lock = db.lock();
  db.transaction([&] {
    std::set<std::string> owners = {user.id};
    if (wholeAccount) {
      owners.insert(user.accountId);
      db.query("SELECT id FROM chatbots WHERE account_id = ?", {user.accountId},
               [&](const Row& row) { owners.insert(row.text(0)); });
    }
    // Runs before the chatbot and user rows are deleted, while the collected ids still name the
    // rows that belong to them.
    purgeOwnedRows(db, owners);
    if (wholeAccount) db.execute("DELETE FROM chatbots WHERE account_id = ?", {user.accountId});
    db.execute("DELETE FROM users WHERE id = ?", {user.id});
    // Codes waiting for the address would otherwise outlive it.
    db.execute("DELETE FROM sign_in_codes WHERE email = ?", {user.email});
  });
}

}  // namespace palvinor::sandbox
