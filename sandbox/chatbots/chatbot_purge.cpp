#include "chatbots/chatbot_purge.hpp"

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace palvinor::sandbox {
namespace {

struct PurgedTableShape {
  std::string name;
  bool hasId = false;
  std::vector<std::string> keyColumns;  // `chatbot_id` and the other `…_id` columns
};

// Table and column names come from SQLite's own catalogue, never from a request, and are
// quoted besides; every value still travels as a bound parameter.
std::string quotedSqlName(const std::string& name) {
  std::string out = "\"";
  for (char ch : name) {
    out += ch;
    if (ch == '"') out += '"';
  }
  return out + "\"";
}

std::vector<PurgedTableShape> tableShapes(Database& db) {
  std::vector<PurgedTableShape> tables;
  db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", {},
           [&](const Row& row) { tables.push_back({row.text(0)}); });
  for (auto& table : tables) {
    db.query("SELECT name FROM pragma_table_info(?)", {table.name}, [&](const Row& row) {
      const auto column = row.text(0);
      if (column == "id") table.hasId = true;
      if (column.size() > 3 && column.ends_with("_id")) table.keyColumns.push_back(column);
    });
  }
  return tables;
}

// Deletes the rows of `table` whose `column` holds one of `owners` (a JSON array bound as
// one value), first noting their ids for the next round.
void removeOwnedRows(Database& db, const PurgedTableShape& table, const std::string& column,
                     const std::string& owners, std::set<std::string>& removedIds) {
  const auto where = " FROM " + quotedSqlName(table.name) + " WHERE " + quotedSqlName(column) +
                     " IN (SELECT value FROM json_each(?))";
  if (table.hasId) {
    db.query("SELECT id" + where, {owners},
             [&](const Row& row) { removedIds.insert(row.text(0)); });
  }
  db.execute("DELETE" + where, {owners});
}

}  // namespace

void purgeOwnedRows(Database& db, const std::set<std::string>& owners,
                    const std::set<std::string>& keptTables) {
  auto lock = db.lock();
  auto tables = tableShapes(db);
  // Other bots are never reached through a key: a bot pointing at a removed row (a prompt,
  // say) keeps living; the caller removes the bots it means to.
  std::erase_if(tables, [&](const PurgedTableShape& table) {
    return table.name == "chatbots" || keptTables.contains(table.name);
  });
  std::set<std::string> removed = owners;
  std::set<std::string> followed;
  while (true) {
    nlohmann::json round = nlohmann::json::array();
    for (const auto& id : removed) {
      if (followed.insert(id).second) round.push_back(id);
    }
    if (round.empty()) break;
    const auto ownerList = round.dump();
    for (const auto& table : tables) {
      for (const auto& column : table.keyColumns) {
        removeOwnedRows(db, table, column, ownerList, removed);
      }
    }
  }
}

void purgeChatbot(Database& db, const std::string& chatbotId,
                  const std::set<std::string>& keptTables) {
  auto lock = db.lock();
  db.transaction([&] {
    purgeOwnedRows(db, {chatbotId}, keptTables);
    db.execute("DELETE FROM chatbots WHERE id = ?", {chatbotId});
  });
}

}  // namespace palvinor::sandbox
