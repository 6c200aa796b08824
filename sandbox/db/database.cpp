/*
 * Wraps one SQLite connection behind a recursive mutex, so every script, statement and transaction
 * runs one at a time. Each execute or query call compiles its SQL, binds the parameters by
 * position, steps to the end and frees the statement when its StatementPtr leaves scope.
 * RepeatedStatement instead keeps one compiled statement and holds the lock for its whole life.
 * SQLite failures become DatabaseError carrying the connection's latest error message. Row only
 * views the statement's current row, so it is valid only inside the query callback.
 */
#include "db/database.hpp"

#include <sqlite3.h>

#include <memory>

namespace palvinor::sandbox {
namespace {

// Lets unique_ptr finalize compiled statements, so a throw from bind or a failed step still frees
// them.
struct StatementDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

[[noreturn]] void raise(sqlite3* db, std::string_view what) {
  throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}

// SQLite numbers parameters from 1, so the first element of params fills "?1". A monostate value
// (nullptr or an empty optional) binds NULL.
void bind(sqlite3* db, sqlite3_stmt* raw, SqlParams params) {
  int index = 1;
  for (const SqlParam& param : params) {
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<std::int64_t>(&param.value())) {
      rc = sqlite3_bind_int64(raw, index, *i);
    } else if (const auto* s = std::get_if<std::string>(&param.value())) {
      // SQLITE_TRANSIENT makes SQLite copy the bytes, so the SqlParam list may go away before the
      // statement is stepped.
      rc = sqlite3_bind_text(raw, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else if (const auto* b = std::get_if<SqlBlob>(&param.value())) {
      rc = sqlite3_bind_blob(raw, index, b->bytes.data(), static_cast<int>(b->bytes.size()),
                             SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(raw, index);
    }
    if (rc != SQLITE_OK) raise(db, "bind");
    ++index;
  }
}

// sqlite3_prepare_v2 compiles only the first statement in sql, so any text after it is never run.
StatementPtr compile(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    raise(db, "prepare");
  }
  return StatementPtr(raw);
}

StatementPtr prepare(sqlite3* db, std::string_view sql, SqlParams params) {
  auto statement = compile(db, sql);
  bind(db, statement.get(), params);
  return statement;
}

}  // namespace

bool Row::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string Row::text(int column) const {
  // Blob columns come back as their raw bytes, so SqlBlob uploads round-trip unchanged. A NULL
  // column also yields an empty string; use optionalText to tell NULL from empty.
  if (sqlite3_column_type(statement_, column) == SQLITE_BLOB) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int length = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
  }
  const auto* data = sqlite3_column_text(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  return data ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))
              : std::string();
}

std::optional<std::string> Row::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

// SQLite reads a NULL column as 0.
std::int64_t Row::integer(int column) const { return sqlite3_column_int64(statement_, column); }

Database::Database(const std::string& path) {
  // NOMUTEX turns off SQLite's own locking for this connection; mutex_ does the serialising
  // instead.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &connection_, flags, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle, which must be closed. A null handle means SQLite
    // could not allocate one.
    const std::string reason = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
    sqlite3_close(connection_);
    throw DatabaseError("cannot open database " + path + ": " + reason);
  }
  // A step waits up to 5000 ms on a locked database file before it fails as busy.
  sqlite3_busy_timeout(connection_, 5000);
  // SQLite leaves foreign keys off on each new connection, so they are switched on here once.
  runScript("PRAGMA foreign_keys = ON;");
}

Database::~Database() { sqlite3_close(connection_); }

void Database::runScript(std::string_view sql) {
  auto guard = lock();
  char* error = nullptr;
  if (sqlite3_exec(connection_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("script: " + reason);
  }
}

// Any rows the statement yields are stepped past and dropped. sqlite3_changes then counts the rows
// the last write touched, for example 3 for an UPDATE that matched three rows.
int Database::execute(std::string_view sql, SqlParams params) {
  auto guard = lock();
  auto statement = prepare(connection_, sql, params);
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) raise(connection_, "execute");
  return sqlite3_changes(connection_);
}

void Database::query(std::string_view sql, SqlParams params,
                     const std::function<void(const Row&)>& onRow) {
  auto guard = lock();
  auto statement = prepare(connection_, sql, params);
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    onRow(Row(statement.get()));
  }
  if (rc != SQLITE_DONE) raise(connection_, "query");
}

// Keeps the first non-NULL value in column 0 and still steps through the remaining rows. Returns
// nothing when there are no rows or every value is NULL.
std::optional<std::int64_t> Database::queryInteger(std::string_view sql, SqlParams params) {
  std::optional<std::int64_t> value;
  query(sql, params, [&](const Row& row) {
    if (!value && !row.isNull(0)) value = row.integer(0);
  });
  return value;
}

// The lock is held across BEGIN, work and COMMIT, and the recursive mutex lets work call execute
// or query on the same thread. IMMEDIATE takes the write lock at BEGIN, not at the first write.
void Database::transaction(const std::function<void()>& work) {
  auto guard = lock();
  runScript("BEGIN IMMEDIATE;");
  try {
    work();
  } catch (...) {
    runScript("ROLLBACK;");
    throw;
  }
  runScript("COMMIT;");
}

// The lock is taken before compiling and is released only in the destructor, so other threads wait
// for as long as this object lives.
RepeatedStatement::RepeatedStatement(Database& db, std::string_view sql)
    : db_(db), guard_(db.lock()), statement_(compile(db.connection_, sql).release()) {}

RepeatedStatement::~RepeatedStatement() { sqlite3_finalize(statement_); }

int RepeatedStatement::run(SqlParams params) {
  // Resets the statement and clears its bindings so the previous run's step state and values do
  // not carry over. Any parameter that params leaves out then binds NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  bind(db_.connection_, statement_, params);
  int rc;
  while ((rc = sqlite3_step(statement_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) raise(db_.connection_, "execute");
  return sqlite3_changes(db_.connection_);
}

}  // namespace palvinor::sandbox
