// One open SQLite connection, closed by this object.
//
// Every connection runs with the store's durability settings: write-ahead log, a full sync at every
// commit (an answered write survives a crash of the process or the machine), and a busy timeout so
// that the server and the admin command can share one file. Prepared statements are kept and
// reused, so a request does not parse its SQL again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/SqliteStatement.h"

struct sqlite3;

namespace pillowick::server {

class SqliteConnection {
 public:
  // Opens (and creates, if missing) the file; throws StoreError when it cannot.
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection();
  // Statements in use point back at their connection, so it stays where it is.
  SqliteConnection(SqliteConnection&&) = delete;
  SqliteConnection& operator=(SqliteConnection&&) = delete;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs statements without parameters (schema, pragmas, transaction control).
  void execute(std::string_view sql);
  [[nodiscard]] SqliteStatement prepare(std::string_view sql);
  // Rows changed by the most recent statement.
  [[nodiscard]] int changedRows() const;
  // True while a transaction is open (a connection is only reused outside one).
  [[nodiscard]] bool inTransaction() const;

 private:
  friend class SqliteStatement;
  // Takes a statement back from use: reset, unbound, ready for its SQL again.
  void recycle(sqlite3_stmt* statement);

  sqlite3* database_ = nullptr;
  std::unordered_multimap<std::string, sqlite3_stmt*> idle_;
  std::unordered_map<sqlite3_stmt*, std::string> sqlOf_;
};

}  // namespace pillowick::server
