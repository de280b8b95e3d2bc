/*
 * Lets one calling thread commit queued writes for the others; there is no background thread.
 * mutex_ guards waiting_, leading_ and each `done`, but is released during commitBatch() so that
 * new writes can queue. Setting `done` under the lock afterwards hands verdict and failure to
 * their caller.
 */
#include "server/GroupCommit.h"

#include <exception>

#include "server/StoreTransaction.h"

namespace pillowick::server {

struct GroupCommit::Pending {
  Write write;
  Refusal verdict = Refusal::None;
  std::exception_ptr failure;
  bool done = false;
};

// A batch size of 0 becomes 1; otherwise a leader would take nothing and loop forever.
GroupCommit::GroupCommit(ConnectionPool& pool, std::size_t maxBatch)
    : pool_(pool), maxBatch_(maxBatch == 0 ? 1 : maxBatch) {}

Refusal GroupCommit::run(Write write) {
  if (pool_.address().kind == StoreKind::PostgreSql) {
    return runAlone(write);
  }
  auto mine = std::make_shared<Pending>();
  mine->write = std::move(write);
  std::unique_lock lock(mutex_);
  waiting_.push_back(mine);
  // Leading once may not cover the leader's own write: with 600 waiting and a limit of 512, number
  // 600 needs another round.
  while (!mine->done) {
    if (leading_) {
      committed_.wait(lock);
      continue;
    }
    leading_ = true;
    std::deque<std::shared_ptr<Pending>> batch;
    while (!waiting_.empty() && batch.size() < maxBatch_) {
      batch.push_back(std::move(waiting_.front()));
      waiting_.pop_front();
    }
    lock.unlock();
    commitBatch(batch);
    lock.lock();
    for (auto& pending : batch) {
      pending->done = true;
    }
    leading_ = false;
    committed_.notify_all();
  }
  if (mine->failure) {
    std::rethrow_exception(mine->failure);
  }
  return mine->verdict;
}

Refusal GroupCommit::runAlone(const Write& write) {
  auto connection = pool_.lease();
  StoreTransaction transaction(connection);
  const Refusal verdict = write(*connection);
  transaction.commit();
  if (observer_) {
    observer_(1);
  }
  return verdict;
}

void GroupCommit::commitBatch(std::deque<std::shared_ptr<Pending>>& batch) {
  try {
    auto connection = pool_.lease();
    StoreTransaction transaction(connection);
    for (auto& pending : batch) {
      pending->verdict = pending->write(*connection);
    }
    transaction.commit();
  } catch (...) {
    // Verdicts already stored no longer count, since run() checks `failure` first.
    const auto failure = std::current_exception();
    for (auto& pending : batch) {
      pending->failure = failure;
    }
    return;
  }
  if (observer_) {
    observer_(batch.size());
  }
}

}  // namespace pillowick::server
