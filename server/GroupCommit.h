// Balance writes that arrive together, committed in one transaction and one sync.
//
// A caller that finds no commit in progress leads: it takes every write waiting (up to a batch),
// applies them one after the other in arrival order inside one transaction, and commits once;
// meanwhile the next writes gather for the following commit. Every caller returns only after the
// commit that holds its write, so an acknowledged write is on disk; when the transaction fails,
// every write of it fails and none is applied. A write's own refusal changes nothing, so it needs
// no savepoint.
//
// On PostgreSQL each write commits alone, on a connection of its own: the database already shares
// one WAL flush among the commits that coincide, and one transaction holding the rows of many
// accounts could deadlock with another node's.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "server/ConnectionPool.h"
#include "server/Refusal.h"

namespace pillowick::server {

class GroupCommit {
 public:
  // Applies one write on the transaction's connection; its verdict is the write's answer.
  using Write = std::function<Refusal(StoreConnection&)>;
  using BatchObserver = std::function<void(std::size_t writes)>;

  explicit GroupCommit(ConnectionPool& pool, std::size_t maxBatch = 512);

  // Throws what the transaction threw when it failed.
  [[nodiscard]] Refusal run(Write write);
  // Told the size of each committed batch; set before writes begin.
  void observeBatches(BatchObserver observer) { observer_ = std::move(observer); }

 private:
  struct Pending;
  [[nodiscard]] Refusal runAlone(const Write& write);
  void commitBatch(std::deque<std::shared_ptr<Pending>>& batch);

  ConnectionPool& pool_;
  const std::size_t maxBatch_;
  BatchObserver observer_;
  std::mutex mutex_;
  std::condition_variable committed_;
  std::deque<std::shared_ptr<Pending>> waiting_;
  bool leading_ = false;
};

}  // namespace pillowick::server
