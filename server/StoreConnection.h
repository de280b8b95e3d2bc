// One open connection to the store, SQLite's or PostgreSQL's: the seam between the store classes
// and the database they run on.
//
// The store classes write their SQL once, in statements both databases run alike (parameters
// ?1, ?2, ...; ON CONFLICT for upserts; every check that decides a write inside the statement that
// writes, so that it holds under PostgreSQL's read-committed transactions as under SQLite's
// serialised ones). Only the schema is spelled for each (see StoreSchema).
//
// A connection is used by one thread at a time. Prepared statements are kept and reused.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/StoreAddress.h"
#include "server/StoreStatement.h"

namespace pillowick::server {

class StoreConnection {
 public:
  StoreConnection() = default;
  virtual ~StoreConnection() = default;
  // Statements in use point back at their connection, so it stays where it is.
  StoreConnection(StoreConnection&&) = delete;
  StoreConnection& operator=(StoreConnection&&) = delete;
  StoreConnection(const StoreConnection&) = delete;
  StoreConnection& operator=(const StoreConnection&) = delete;

  // Opens the store at `address`; throws StoreError when it cannot.
  [[nodiscard]] static std::unique_ptr<StoreConnection> open(const StoreAddress& address);

  [[nodiscard]] virtual StoreKind kind() const = 0;
  // Runs statements without parameters (schema, transaction control).
  virtual void execute(std::string_view sql) = 0;
  [[nodiscard]] StoreStatement prepare(std::string_view sql);
  // Rows changed by the most recent statement.
  [[nodiscard]] virtual int changedRows() const = 0;
  // False while a transaction is open or once the connection broke (also when the database closed
  // it while it idled): then it is not lent again.
  [[nodiscard]] virtual bool reusable() const = 0;

  // A write transaction (see StoreTransaction).
  virtual void begin() = 0;
  // Durable once this returns.
  virtual void commit() = 0;
  virtual void rollback() = 0;

 protected:
  [[nodiscard]] virtual std::unique_ptr<PreparedStatement> makeStatement(std::string_view sql) = 0;
  // Destroys every statement; a connection calls it before it closes its database.
  void dropStatements();

 private:
  friend class StoreStatement;
  // Takes a statement back from use: reset, unbound, ready for its SQL again.
  void recycle(PreparedStatement& statement);

  std::vector<std::unique_ptr<PreparedStatement>> statements_;
  std::unordered_multimap<std::string, PreparedStatement*> idle_;
  std::unordered_map<const PreparedStatement*, std::string> sqlOf_;
};

}  // namespace pillowick::server
