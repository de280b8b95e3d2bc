#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

#include "server/StoreError.h"

namespace pillowick::server {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

// Without allocation statistics SQLite takes no process-wide lock on every allocation. This only
// works before SQLite is first used, which is why it runs from here; later it changes nothing.
void configureSqliteOnce() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  static_cast<void>(configured);
}

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  configureSqliteOnce();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int result = sqlite3_open_v2(file.c_str(), &database_, flags, nullptr);
  if (result != SQLITE_OK) {
    std::string message = database_ != nullptr ? sqlite3_errmsg(database_) : sqlite3_errstr(result);
    sqlite3_close(database_);
    database_ = nullptr;
    throw StoreError("cannot open the database " + file.string() + ": " + message +
                     " (check the path and its permissions)");
  }
  sqlite3_extended_result_codes(database_, 1);
  sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);
  execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
}

SqliteConnection::~SqliteConnection() {
  for (auto& [statement, sql] : sqlOf_) {
    sqlite3_finalize(statement);
  }
  sqlite3_close(database_);
}

void SqliteConnection::execute(std::string_view sql) {
  char* error = nullptr;
  const std::string statements(sql);
  if (sqlite3_exec(database_, statements.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : sqlite3_errmsg(database_);
    sqlite3_free(error);
    throw StoreError("SQLite failed: " + message);
  }
}

SqliteStatement SqliteConnection::prepare(std::string_view sql) {
  const auto idle = idle_.find(std::string(sql));
  if (idle != idle_.end()) {
    sqlite3_stmt* statement = idle->second;
    idle_.erase(idle);
    return SqliteStatement(database_, statement, *this);
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(database_, sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    throw StoreError(std::string("SQLite prepare failed: ") + sqlite3_errmsg(database_));
  }
  sqlOf_.emplace(statement, std::string(sql));
  return SqliteStatement(database_, statement, *this);
}

void SqliteConnection::recycle(sqlite3_stmt* statement) {
  // Resetting also ends the statement's read of the database, so no snapshot stays open.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  idle_.emplace(sqlOf_.at(statement), statement);
}

int SqliteConnection::changedRows() const { return sqlite3_changes(database_); }

bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(database_) == 0; }

}  // namespace pillowick::server
