#include "support/stored_rows.hpp"

#include <algorithm>
#include <vector>

#include "core/ids.hpp"

namespace palvinor::sandbox::testing {
namespace {

std::vector<std::string> tables(Database& db) {
  std::vector<std::string> names;
  // NOT LIKE 'sqlite_%' leaves out SQLite's own internal tables.
  db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'", {},
           [&](const Row& row) { names.push_back(row.text(0)); });
  return names;
}

std::vector<std::string> columns(Database& db, const std::string& table) {
  std::vector<std::string> names;
  db.query("SELECT name FROM pragma_table_info(?)", {table},
           [&](const Row& row) { names.push_back(row.text(0)); });
  return names;
}

// Calls `onRow` with the row's id (empty without an id column) for each row of `table`
// that holds one of `values`.
template <typename OnRow>
void scan(Database& db, const std::string& table, const std::set<std::string>& values,
          OnRow onRow) {
  const auto names = columns(db, table);
  const bool hasId = std::find(names.begin(), names.end(), "id") != names.end();
  // Column 0 is the id, or an empty string when the table has none. Columns 1 to n are each stored
  // column cast to text, with NULL kept NULL.
  std::string select = "SELECT " + std::string(hasId ? "id" : "''");
  // Names are double-quoted so they are read as SQL identifiers.
  for (const auto& name : names) select += ", CAST(\"" + name + "\" AS TEXT)";
  db.query(select + " FROM \"" + table + "\"", {}, [&](const Row& row) {
    for (int i = 1; i <= static_cast<int>(names.size()); ++i) {
      // A cell must equal a value as a whole. A row is reported once even when several of its
      // columns match.
      if (!row.isNull(i) && values.contains(row.text(i))) {
        onRow(row.text(0));
        return;
      }
    }
  });
}

}  // namespace

TemporaryDatabaseFile::TemporaryDatabaseFile()
    : path_(std::filesystem::temp_directory_path() / ("palvinor-rows-" + newId() + ".db")) {}

TemporaryDatabaseFile::~TemporaryDatabaseFile() {
  // The error_code overload keeps a missing companion file from throwing inside a destructor.
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::filesystem::remove(path_.string() + suffix, ignored);
  }
}

std::string storedRow(Database& db, const std::string& table, const std::string& id) {
  std::string select = "SELECT ''";
  // quote() writes each value as an SQL literal ending in '|', so ('a', NULL, 3) becomes
  // 'a'|NULL|3|. An id with no row gives an empty string.
  for (const auto& name : columns(db, table)) select += " || quote(\"" + name + "\") || '|'";
  std::string row;
  db.query(select + " FROM \"" + table + "\" WHERE id = ?", {id},
           [&](const Row& found) { row = found.text(0); });
  return row;
}

std::map<std::string, int> rowsMentioning(Database& db, const std::set<std::string>& values) {
  std::map<std::string, int> counts;
  for (const auto& table : tables(db)) {
    // Tables with no matching row are left out of the map rather than counted as zero.
    scan(db, table, values, [&](const std::string&) { ++counts[table]; });
  }
  return counts;
}

std::set<std::string> idsOfRowsMentioning(Database& db, const std::set<std::string>& values) {
  std::set<std::string> ids;
  for (const auto& table : tables(db)) {
    scan(db, table, values, [&](const std::string& id) {
      // Matching rows of tables without an id column contribute nothing here.
      if (!id.empty()) ids.insert(id);
    });
  }
  return ids;
}

}  // namespace palvinor::sandbox::testing
