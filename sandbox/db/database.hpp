#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace palvinor::sandbox {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes that are stored as a BLOB rather than as text (uploaded files).
struct SqlBlob {
  std::string bytes;
};

// One bound parameter. Values always travel as bindings, never inside the SQL text.
class SqlParam {
 public:
  SqlParam(std::nullptr_t) {}
  SqlParam(int v) : value_(static_cast<std::int64_t>(v)) {}
  SqlParam(std::int64_t v) : value_(v) {}
  SqlParam(bool v) : value_(static_cast<std::int64_t>(v ? 1 : 0)) {}
  SqlParam(const char* v) : value_(std::string(v)) {}
  SqlParam(std::string_view v) : value_(std::string(v)) {}
  SqlParam(const std::string& v) : value_(v) {}
  SqlParam(SqlBlob v) : value_(std::move(v)) {}
  SqlParam(const std::optional<std::string>& v) {
    if (v) value_ = *v;
  }

  const std::variant<std::monostate, std::int64_t, std::string, SqlBlob>& value() const {
    return value_;
  }

 private:
  std::variant<std::monostate, std::int64_t, std::string, SqlBlob> value_;
};

using SqlParams = std::initializer_list<SqlParam>;

class Row {
 public:
  explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
  bool isNull(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optionalText(int column) const;
  std::int64_t integer(int column) const;

 private:
  sqlite3_stmt* statement_;
};

// A single SQLite connection shared by all request threads. Every call is serialised;
// hold lock() across several calls when they must see one consistent state.
class Database {
 public:
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // For fixed schema text only; it takes no parameters.
  void runScript(std::string_view sql);

  // Returns the number of changed rows.
  int execute(std::string_view sql, SqlParams params = {});
  void query(std::string_view sql, SqlParams params, const std::function<void(const Row&)>& onRow);
  std::optional<std::int64_t> queryInteger(std::string_view sql, SqlParams params = {});

  std::unique_lock<std::recursive_mutex> lock() {
    return std::unique_lock<std::recursive_mutex>(mutex_);
  }

  // Runs work inside BEGIN/COMMIT; an exception rolls back and propagates.
  void transaction(const std::function<void()>& work);

 private:
  friend class RepeatedStatement;
  sqlite3* connection_ = nullptr;
  std::recursive_mutex mutex_;
};

// One statement compiled once and run many times with new bindings: bulk
// writes (the large seed) would otherwise spend most of their time compiling
// the same SQL again. Holds the database's lock while it lives, so keep it in
// a short scope, typically inside a transaction.
class RepeatedStatement {
 public:
  RepeatedStatement(Database& db, std::string_view sql);
  ~RepeatedStatement();
  RepeatedStatement(const RepeatedStatement&) = delete;
  RepeatedStatement& operator=(const RepeatedStatement&) = delete;

  // Binds `params`, steps to the end and resets; answers the changed rows.
  int run(SqlParams params);

 private:
  Database& db_;
  std::unique_lock<std::recursive_mutex> guard_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace palvinor::sandbox
