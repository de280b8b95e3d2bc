#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

#include "server/SqliteConnection.h"
#include "server/StoreError.h"

namespace pillowick::server {

SqliteStatement::SqliteStatement(sqlite3* database, sqlite3_stmt* statement, SqliteConnection& home)
    : database_(database), statement_(statement), home_(&home) {}

SqliteStatement::~SqliteStatement() {
  if (statement_ != nullptr) {
    home_->recycle(statement_);
  }
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database_(std::exchange(other.database_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)),
      home_(std::exchange(other.home_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    if (statement_ != nullptr) {
      home_->recycle(statement_);
    }
    database_ = std::exchange(other.database_, nullptr);
    statement_ = std::exchange(other.statement_, nullptr);
    home_ = std::exchange(other.home_, nullptr);
  }
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(statement_, index, value), "bind");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view value) {
  check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8),
        "bind");
  return *this;
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) {
    return true;
  }
  if (result == SQLITE_DONE) {
    return false;
  }
  check(result, "step");
  return false;
}

void SqliteStatement::run() {
  while (step()) {
  }
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
  const auto* characters = sqlite3_column_text(statement_, column);
  const int length = sqlite3_column_bytes(statement_, column);
  if (characters == nullptr) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(characters), static_cast<std::size_t>(length));
}

void SqliteStatement::check(int result, const char* what) const {
  if (result != SQLITE_OK) {
    throw StoreError(std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(database_));
  }
}

}  // namespace pillowick::server
