// A bounded set of SQLite connections to one file, lent out one request at a time.
//
// A connection is used by one thread at a time; lease() waits while all of them are out.
// Connections are opened on demand up to the bound and reused afterwards.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/SqliteConnection.h"

namespace pillowick::server {

class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection);
    ~Lease();
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    SqliteConnection& operator*() { return *connection_; }
    SqliteConnection* operator->() { return connection_.get(); }
    // Held by every write transaction of this pool (see SqliteTransaction).
    [[nodiscard]] std::mutex& writers() { return pool_->writers_; }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<SqliteConnection> connection_;
  };

  ConnectionPool(std::filesystem::path file, std::size_t capacity);

  [[nodiscard]] Lease lease();

 private:
  void giveBack(std::unique_ptr<SqliteConnection> connection);

  const std::filesystem::path file_;
  const std::size_t capacity_;
  std::mutex mutex_;
  std::mutex writers_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
  std::size_t opened_ = 0;
};

}  // namespace pillowick::server
