#pragma once

#include "core/user.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// Removes what a deleted user leaves behind. An owner's deletion takes the whole customer
// account: its bots and every row under them, its users (with their sessions, codes and
// keys) and its account-wide records. Anyone else's takes only their own user and the rows
// keyed to it; the account they worked in stays.
//
// Areas are not listed here: the rows go through purgeOwnedRows() (chatbots/), the one
// purge a bot's deletion uses, started from the user, and for an owner from the account and
// its bots too. A new area's table is covered as long as it names its owner by an `…_id`.
void removeAccountData(Database& db, const User& user);

}  // namespace palvinor::sandbox
