// A write transaction that rolls back unless committed.
//
// It takes the write lock at its start (BEGIN IMMEDIATE), so two writers never deadlock on a lock
// upgrade: the second waits for the first within the busy timeout.
#pragma once

#include "server/SqliteConnection.h"

namespace pillowick::server {

class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& connection);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Durable once this returns.
  void commit();

 private:
  SqliteConnection& connection_;
  bool finished_ = false;
};

}  // namespace pillowick::server
