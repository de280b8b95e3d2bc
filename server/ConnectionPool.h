// A bounded set of connections to one store, lent out one request at a time.
//
// A connection is used by one thread at a time; lease() waits while all of them are out.
// Connections are opened on demand up to the bound and reused afterwards; one that broke or was
// left inside a transaction is closed instead.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "server/StoreAddress.h"
#include "server/StoreConnection.h"

namespace pillowick::server {

class ConnectionPool {
 public:
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<StoreConnection> connection);
    ~Lease();
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    StoreConnection& operator*() { return *connection_; }
    StoreConnection* operator->() { return connection_.get(); }
    // Held by every write transaction of this pool (see StoreTransaction): locked where the store
    // has a single writer (SQLite), empty where writers only meet on the rows they change.
    [[nodiscard]] std::unique_lock<std::mutex> writers();

   private:
    ConnectionPool* pool_;
    std::unique_ptr<StoreConnection> connection_;
  };

  ConnectionPool(StoreAddress address, std::size_t capacity);

  [[nodiscard]] Lease lease();
  [[nodiscard]] const StoreAddress& address() const { return address_; }

 private:
  void giveBack(std::unique_ptr<StoreConnection> connection);

  const StoreAddress address_;
  const std::size_t capacity_;
  std::mutex mutex_;
  std::mutex writers_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<StoreConnection>> idle_;
  std::size_t opened_ = 0;
};

}  // namespace pillowick::server
