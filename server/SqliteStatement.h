// One prepared SQLite statement in use. When it goes out of use it is reset and handed back to
// the connection that prepared it, which keeps it for the next use of the same SQL.
//
// Values only ever reach SQL through bind(), never through the statement text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pillowick::server {

class SqliteConnection;

class SqliteStatement {
 public:
  // Takes `statement` over; `home` gets it back when this is destroyed.
  SqliteStatement(sqlite3* database, sqlite3_stmt* statement, SqliteConnection& home);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters count from 1, as in SQLite.
  SqliteStatement& bind(int index, std::int64_t value);
  SqliteStatement& bind(int index, std::string_view value);

  // Runs to the next row: true while a row is available, false when the statement is done.
  [[nodiscard]] bool step();
  // Runs a statement that yields no rows.
  void run();
  // Makes the statement ready to run again with new bindings.
  void reset();

  [[nodiscard]] bool isNull(int column) const;
  [[nodiscard]] std::int64_t integer(int column) const;
  [[nodiscard]] std::string text(int column) const;

 private:
  void check(int result, const char* what) const;

  sqlite3* database_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  SqliteConnection* home_ = nullptr;
};

}  // namespace pillowick::server
