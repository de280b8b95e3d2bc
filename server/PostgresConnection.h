// One open connection to a PostgreSQL database (libpq), closed by this object.
//
// Statements are prepared on the server at their first run, once per connection, and run with
// their values sent apart from the SQL. A commit returns once PostgreSQL has made it durable
// (its synchronous_commit, on by default). Transactions are read-committed: the store's
// statements carry the checks that decide a write, so each holds against a concurrent writer on
// another connection or another node.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "server/StoreAddress.h"
#include "server/StoreConnection.h"

struct pg_conn;

namespace pillowick::server {

class PostgresConnection final : public StoreConnection {
 public:
  // Connects; throws StoreError (without the password) when it cannot.
  explicit PostgresConnection(const StoreAddress& address);
  ~PostgresConnection() override;

  [[nodiscard]] StoreKind kind() const override { return StoreKind::PostgreSql; }
  void execute(std::string_view sql) override;
  [[nodiscard]] int changedRows() const override { return changedRows_; }
  [[nodiscard]] bool reusable() const override;
  void begin() override;
  void commit() override;
  void rollback() override;

 protected:
  [[nodiscard]] std::unique_ptr<PreparedStatement> makeStatement(std::string_view sql) override;

 private:
  friend class PostgresStatement;
  // The server-side name of `sql` prepared with parameters of `types`, preparing it if need be.
  [[nodiscard]] const std::string& preparedName(const std::string& sql, const std::string& types,
                                                int parameterCount, const unsigned* typeIds);
  void noteChangedRows(int rows) { changedRows_ = rows; }
  [[nodiscard]] std::string lastError() const;

  pg_conn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> prepared_;
  int changedRows_ = 0;
};

}  // namespace pillowick::server
