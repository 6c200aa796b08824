#include "profile/account_removal.hpp"

#include <string>
#include <vector>

namespace palvinor::sandbox {
namespace {

struct Table {
  std::string name;
  std::vector<std::string> columns;
  bool has(const std::string& column) const {
    for (const auto& c : columns) {
      if (c == column) return true;
    }
    return false;
  }
};

// Identifiers come from sqlite_master, never from a request; quoted all the same.
std::string quoted(const std::string& identifier) {
  std::string out = "\"";
  for (char c : identifier) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::vector<Table> schema(Database& db) {
  std::vector<Table> tables;
  db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", {},
           [&](const Row& row) {
             tables.push_back(Table{row.text(0), {}});
           });
  for (auto& table : tables) {
    db.query("SELECT name FROM pragma_table_info(?)", {table.name},
             [&](const Row& row) { table.columns.push_back(row.text(0)); });
  }
  return tables;
}

// Columns that point at a parent row rather than at an owner, with the parent's rows that
// are going. Children go first, while their parents can still be found.
struct ChildLink {
  const char* column;
  const char* doomedParents;
};

constexpr ChildLink kChildLinks[] = {
    {"message_id",
     "SELECT id FROM conversation_messages WHERE conversation_id IN "
     "(SELECT id FROM temp.doomed_conversations)"},
    {"conversation_id", "SELECT id FROM temp.doomed_conversations"},
    {"item_id",
     "SELECT id FROM knowledge_items WHERE chatbot_id IN (SELECT id FROM temp.doomed_chatbots)"},
    {"job_id",
     "SELECT id FROM crawl_jobs WHERE chatbot_id IN (SELECT id FROM temp.doomed_chatbots)"},
};

bool tableExists(const std::vector<Table>& tables, const std::string& name) {
  for (const auto& t : tables) {
    if (t.name == name) return true;
  }
  return false;
}

}  // namespace

void removeAccountData(Database& db, const User& user) {
  const bool wholeAccount = user.type == user_type::kBusinessOwner;
  auto lock = db.lock();
  const auto tables = schema(db);
  db.transaction([&] {
    db.runScript(
        "CREATE TEMP TABLE IF NOT EXISTS doomed_users (id TEXT PRIMARY KEY);"
        "CREATE TEMP TABLE IF NOT EXISTS doomed_chatbots (id TEXT PRIMARY KEY);"
        "CREATE TEMP TABLE IF NOT EXISTS doomed_conversations (id TEXT PRIMARY KEY);"
        "DELETE FROM temp.doomed_users; DELETE FROM temp.doomed_chatbots;"
        "DELETE FROM temp.doomed_conversations;");
    if (wholeAccount) {
      db.execute("INSERT INTO temp.doomed_users SELECT id FROM users WHERE account_id = ?",
                 {user.accountId});
      db.execute("INSERT INTO temp.doomed_chatbots SELECT id FROM chatbots WHERE account_id = ?",
                 {user.accountId});
    } else {
      db.execute("INSERT INTO temp.doomed_users VALUES (?)", {user.id});
    }
    if (tableExists(tables, "conversations")) {
      db.execute(
          "INSERT OR IGNORE INTO temp.doomed_conversations SELECT id FROM conversations "
          "WHERE chatbot_id IN (SELECT id FROM temp.doomed_chatbots) "
          "OR user_id IN (SELECT id FROM temp.doomed_users)");
    }
    for (const auto& link : kChildLinks) {
      for (const auto& table : tables) {
        if (!table.has(link.column) || table.has("chatbot_id")) continue;
        // A parent table that is missing (an older database file) has nothing to remove.
        try {
          db.execute("DELETE FROM " + quoted(table.name) + " WHERE " + link.column + " IN (" +
                     link.doomedParents + ")");
        } catch (const DatabaseError&) {
        }
      }
    }
    for (const auto& table : tables) {
      const auto name = quoted(table.name);
      if (table.has("chatbot_id")) {
        db.execute("DELETE FROM " + name +
                   " WHERE chatbot_id IN (SELECT id FROM temp.doomed_chatbots)");
      }
      if (table.has("user_id")) {
        db.execute("DELETE FROM " + name + " WHERE user_id IN (SELECT id FROM temp.doomed_users)");
      }
    }
    if (tableExists(tables, "conversations")) {
      db.execute(
          "DELETE FROM conversations WHERE id IN (SELECT id FROM temp.doomed_conversations)");
    }
    if (wholeAccount) {
      for (const auto& table : tables) {
        if (table.has("account_id")) {
          db.execute("DELETE FROM " + quoted(table.name) + " WHERE account_id = ?",
                     {user.accountId});
        }
      }
      db.execute("DELETE FROM chatbots WHERE id IN (SELECT id FROM temp.doomed_chatbots)");
    }
    db.execute("DELETE FROM users WHERE id IN (SELECT id FROM temp.doomed_users)");
    // Codes waiting for the address would otherwise outlive it.
    if (tableExists(tables, "sign_in_codes")) {
      db.execute("DELETE FROM sign_in_codes WHERE email = ?", {user.email});
    }
  });
}

}  // namespace palvinor::sandbox
