#include "server/StoreConnection.h"

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace pillowick::server {

std::unique_ptr<StoreConnection> StoreConnection::open(const StoreAddress& address) {
  if (address.kind == StoreKind::PostgreSql) {
    return std::make_unique<PostgresConnection>(address);
  }
  return std::make_unique<SqliteConnection>(address.file);
}

StoreStatement StoreConnection::prepare(std::string_view sql) {
  const auto idle = idle_.find(std::string(sql));
  if (idle != idle_.end()) {
    PreparedStatement* statement = idle->second;
    idle_.erase(idle);
    return StoreStatement(*statement, *this);
  }
  auto made = makeStatement(sql);
  PreparedStatement& statement = *made;
  statements_.push_back(std::move(made));
  sqlOf_.emplace(&statement, std::string(sql));
  return StoreStatement(statement, *this);
}

void StoreConnection::recycle(PreparedStatement& statement) {
  statement.reset();
  idle_.emplace(sqlOf_.at(&statement), &statement);
}

void StoreConnection::dropStatements() {
  idle_.clear();
  sqlOf_.clear();
  statements_.clear();
}

}  // namespace pillowick::server
