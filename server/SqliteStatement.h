// One prepared SQLite statement, finalised by this object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/PreparedStatement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pillowick::server {

class SqliteStatement final : public PreparedStatement {
 public:
  // Takes `statement` over.
  SqliteStatement(sqlite3* database, sqlite3_stmt* statement);
  ~SqliteStatement() override;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void bind(int index, std::int64_t value) override;
  void bind(int index, std::string_view value) override;
  [[nodiscard]] bool step() override;
  // Resetting also ends the statement's read of the database, so no snapshot stays open.
  void reset() override;

  [[nodiscard]] bool isNull(int column) const override;
  [[nodiscard]] std::int64_t integer(int column) const override;
  [[nodiscard]] std::string text(int column) const override;

 private:
  void check(int result, const char* what) const;

  sqlite3* database_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace pillowick::server
