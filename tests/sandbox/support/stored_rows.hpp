#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "db/database.hpp"

namespace palvinor::sandbox::testing {

// A SQLite file for one test, removed with it, so the test can read what the sandbox stored.
class TemporaryDatabaseFile {
 public:
  TemporaryDatabaseFile();
  ~TemporaryDatabaseFile();
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Every column of one row, each as SQLite's own literal of it: equal texts mean equal bytes.
std::string storedRow(Database& db, const std::string& table, const std::string& id);

// For each table, how many rows hold one of `values` in any column.
std::map<std::string, int> rowsMentioning(Database& db, const std::set<std::string>& values);

// The `id` of every row that holds one of `values` in any column.
std::set<std::string> idsOfRowsMentioning(Database& db, const std::set<std::string>& values);

}  // namespace palvinor::sandbox::testing
