#include "server/SqliteConnection.h"

#include <sqlite3.h>

#include <string>
#include <utility>

#include "server/StoreError.h"

namespace pillowick::server {

namespace {
constexpr int kBusyTimeoutMilliseconds = 5000;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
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

SqliteConnection::~SqliteConnection() { sqlite3_close(database_); }

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
  if (this != &other) {
    sqlite3_close(database_);
    database_ = std::exchange(other.database_, nullptr);
  }
  return *this;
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
  return SqliteStatement(database_, sql);
}

std::int64_t SqliteConnection::lastInsertId() const { return sqlite3_last_insert_rowid(database_); }

int SqliteConnection::changedRows() const { return sqlite3_changes(database_); }

bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(database_) == 0; }

}  // namespace pillowick::server
