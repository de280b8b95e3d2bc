#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <string>

#include "server/SqliteStatement.h"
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
  dropStatements();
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

std::unique_ptr<PreparedStatement> SqliteConnection::makeStatement(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(database_, sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    throw StoreError(std::string("SQLite prepare failed: ") + sqlite3_errmsg(database_));
  }
  return std::make_unique<SqliteStatement>(database_, statement);
}

int SqliteConnection::changedRows() const { return sqlite3_changes(database_); }

bool SqliteConnection::reusable() const { return sqlite3_get_autocommit(database_) != 0; }

void SqliteConnection::begin() { prepare("BEGIN IMMEDIATE").run(); }

void SqliteConnection::commit() { prepare("COMMIT").run(); }

void SqliteConnection::rollback() { prepare("ROLLBACK").run(); }

}  // namespace pillowick::server
