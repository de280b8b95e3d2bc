#include "server/SqliteTransaction.h"

#include "server/StoreError.h"

namespace pillowick::server {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
  connection_.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
  if (!finished_) {
    try {
      connection_.execute("ROLLBACK");
    } catch (const StoreError&) {
      // A failed rollback leaves SQLite to roll back when the connection closes or is reused.
    }
  }
}

void SqliteTransaction::commit() {
  connection_.execute("COMMIT");
  finished_ = true;
}

}  // namespace pillowick::server
