// One open SQLite connection, closed by this object.
//
// Every connection runs with the store's durability settings: write-ahead log, a full sync at every
// commit (an answered write survives a crash of the process or the machine), and a busy timeout so
// that the server and the admin command can share one file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "server/SqliteStatement.h"

struct sqlite3;

namespace pillowick::server {

class SqliteConnection {
 public:
  // Opens (and creates, if missing) the file; throws StoreError when it cannot.
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection();
  SqliteConnection(SqliteConnection&& other) noexcept;
  SqliteConnection& operator=(SqliteConnection&& other) noexcept;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs statements without parameters (schema, pragmas, transaction control).
  void execute(std::string_view sql);
  [[nodiscard]] SqliteStatement prepare(std::string_view sql);
  [[nodiscard]] std::int64_t lastInsertId() const;
  // Rows changed by the most recent statement.
  [[nodiscard]] int changedRows() const;
  // True while a transaction is open (a connection is only reused outside one).
  [[nodiscard]] bool inTransaction() const;

 private:
  sqlite3* database_ = nullptr;
};

}  // namespace pillowick::server
