#include "server/SqliteTransaction.h"

#include "server/StoreError.h"

namespace pillowick::server {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
  begin();
}

SqliteTransaction::SqliteTransaction(ConnectionPool::Lease& lease)
    : writers_(lease.writers()), connection_(*lease) {
  begin();
}

void SqliteTransaction::begin() { connection_.prepare("BEGIN IMMEDIATE").run(); }

SqliteTransaction::~SqliteTransaction() {
  if (!finished_) {
    try {
      connection_.prepare("ROLLBACK").run();
    } catch (const StoreError&) {
      // A failed rollback leaves SQLite to roll back when the connection closes or is reused.
    }
  }
}

void SqliteTransaction::commit() {
  connection_.prepare("COMMIT").run();
  finished_ = true;
}

}  // namespace pillowick::server
