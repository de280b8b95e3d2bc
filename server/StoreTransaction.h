// A write transaction that rolls back unless committed.
//
// On SQLite it holds the file's single write lock from its start; on PostgreSQL it locks only the
// rows its statements change, so the nodes of one database write side by side.
#pragma once

#include <mutex>

#include "server/ConnectionPool.h"
#include "server/StoreConnection.h"

namespace pillowick::server {

class StoreTransaction {
 public:
  explicit StoreTransaction(StoreConnection& connection);
  // Also queues behind this process's other writers first where the store has a single writer,
  // so that they take its lock in order.
  explicit StoreTransaction(ConnectionPool::Lease& lease);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  // Durable once this returns.
  void commit();

 private:
  // Declared first so that it is released last, after the rollback.
  std::unique_lock<std::mutex> writers_;
  StoreConnection& connection_;
  bool finished_ = false;
};

}  // namespace pillowick::server
