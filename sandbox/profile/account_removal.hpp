#pragma once

#include "core/user.hpp"
#include "db/database.hpp"

namespace palvinor::sandbox {

// Removes what a deleted user leaves behind. An owner's deletion takes the whole customer
// account: its bots and every row under them, its users (with their sessions, codes and
// keys) and its account-wide records. Anyone else's takes only their own user and the rows
// keyed to it; the account they worked in stays.
//
// Areas are not listed here: every table is read from the schema, and rows go by their
// `chatbot_id`, `user_id` and `account_id` columns, and through the few child tables that
// reach a bot only through a parent (messages of a conversation, pages of a knowledge
// item). A new area's table is therefore covered as long as it names its owner that way.
void removeAccountData(Database& db, const User& user);

}  // namespace palvinor::sandbox
