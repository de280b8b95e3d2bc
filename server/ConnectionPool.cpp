#include "server/ConnectionPool.h"

#include <utility>

namespace pillowick::server {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<StoreConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
  if (connection_) {
    pool_->giveBack(std::move(connection_));
  }
}

std::unique_lock<std::mutex> ConnectionPool::Lease::writers() {
  if (connection_->kind() == StoreKind::SqliteFile) {
    return std::unique_lock(pool_->writers_);
  }
  return {};
}

ConnectionPool::ConnectionPool(StoreAddress address, std::size_t capacity)
    : address_(std::move(address)), capacity_(capacity == 0 ? 1 : capacity) {}

ConnectionPool::Lease ConnectionPool::lease() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || opened_ < capacity_; });
  while (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    if (connection->reusable()) {
      return Lease(*this, std::move(connection));
    }
    // Closed by the database while it idled (a restart, a failover): a new one takes its place.
    --opened_;
  }
  ++opened_;
  lock.unlock();
  try {
    return Lease(*this, StoreConnection::open(address_));
  } catch (...) {
    lock.lock();
    --opened_;
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::giveBack(std::unique_ptr<StoreConnection> connection) {
  std::lock_guard lock(mutex_);
  if (!connection->reusable()) {
    // A transaction that could not be closed must not leak into the next request.
    connection.reset();
    --opened_;
  } else {
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

}  // namespace pillowick::server
