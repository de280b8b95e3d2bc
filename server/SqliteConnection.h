// One open SQLite connection, closed by this object.
//
// Every connection runs with the store's durability settings: write-ahead log, a full sync at every
// commit (an answered write survives a crash of the process or the machine), and a busy timeout so
// that the server and the admin command can share one file.
#pragma once

#include <filesystem>
#include <string_view>

#include "server/StoreConnection.h"

struct sqlite3;

namespace pillowick::server {

class SqliteConnection final : public StoreConnection {
 public:
  // Opens (and creates, if missing) the file; throws StoreError when it cannot.
  explicit SqliteConnection(const std::filesystem::path& file);
  ~SqliteConnection() override;

  [[nodiscard]] StoreKind kind() const override { return StoreKind::SqliteFile; }
  void execute(std::string_view sql) override;
  [[nodiscard]] int changedRows() const override;
  [[nodiscard]] bool reusable() const override;
  // Takes the write lock at once (BEGIN IMMEDIATE), so two writers never deadlock on a lock
  // upgrade: the second waits for the first within the busy timeout.
  void begin() override;
  void commit() override;
  void rollback() override;

 protected:
  [[nodiscard]] std::unique_ptr<PreparedStatement> makeStatement(std::string_view sql) override;

 private:
  sqlite3* database_ = nullptr;
};

}  // namespace pillowick::server
