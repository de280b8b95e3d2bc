#include "server/StoreTransaction.h"

#include "server/StoreError.h"

namespace pillowick::server {

StoreTransaction::StoreTransaction(StoreConnection& connection) : connection_(connection) {
  connection_.begin();
}

StoreTransaction::StoreTransaction(ConnectionPool::Lease& lease)
    : writers_(lease.writers()), connection_(*lease) {
  connection_.begin();
}

StoreTransaction::~StoreTransaction() {
  if (!finished_) {
    try {
      connection_.rollback();
    } catch (const StoreError&) {
      // The connection is then not reusable, and the pool closes it instead of lending it again.
    }
  }
}

void StoreTransaction::commit() {
  connection_.commit();
  finished_ = true;
}

}  // namespace pillowick::server
