#include "server/ConnectionPool.h"

#include <utility>

namespace pillowick::server {

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
  if (connection_) {
    pool_->giveBack(std::move(connection_));
  }
}

ConnectionPool::ConnectionPool(std::filesystem::path file, std::size_t capacity)
    : file_(std::move(file)), capacity_(capacity == 0 ? 1 : capacity) {}

ConnectionPool::Lease ConnectionPool::lease() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return !idle_.empty() || opened_ < capacity_; });
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
  }
  ++opened_;
  lock.unlock();
  try {
    return Lease(*this, std::make_unique<SqliteConnection>(file_));
  } catch (...) {
    lock.lock();
    --opened_;
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::giveBack(std::unique_ptr<SqliteConnection> connection) {
  std::lock_guard lock(mutex_);
  if (connection->inTransaction()) {
    // A transaction that could not be closed must not leak into the next request.
    connection.reset();
    --opened_;
  } else {
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

}  // namespace pillowick::server
