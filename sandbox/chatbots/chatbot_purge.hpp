#pragma once

#include <set>
#include <string>

#include "db/database.hpp"

namespace palvinor::sandbox {

// Removes every row reached from `owners` (ids of bots, users, an account…): rows whose
// `…_id` columns name one of them, then, round after round, rows whose `…_id` columns name
// a row already removed. The chatbots table and `keptTables` are never scanned; the caller
// removes the bots it means to. Call it inside a transaction.
void purgeOwnedRows(Database& db, const std::set<std::string>& owners,
                    const std::set<std::string>& keptTables = {});

// Removes a chatbot and every row that belongs to it, in whichever store it lives, through
// purgeOwnedRows() (a conversation's messages, a document's pages, a message's
// translation). Stores added later are covered without being listed here, as long as they
// key their rows the way every store does. Runs inside one transaction. `keptTables` are
// records about the bot that outlive it (the approved request to delete it).
void purgeChatbot(Database& db, const std::string& chatbotId,
                  const std::set<std::string>& keptTables = {});

}  // namespace palvinor::sandbox
