// A write transaction that rolls back unless committed.
//
// It takes the write lock at its start (BEGIN IMMEDIATE), so two writers never deadlock on a lock
// upgrade: the second waits for the first within the busy timeout.
#pragma once

#include <mutex>

#include "server/ConnectionPool.h"
#include "server/SqliteConnection.h"

namespace pillowick::server {

class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& connection);
  // Also takes the pool's writer mutex first, so this process's writers queue in order.
  explicit SqliteTransaction(ConnectionPool::Lease& lease);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Durable once this returns.
  void commit();

 private:
  void begin();

  // Declared first so that it is released last, after the rollback.
  std::unique_lock<std::mutex> writers_;
  SqliteConnection& connection_;
  bool finished_ = false;
};

}  // namespace pillowick::server
