/*
 * Runs posted tasks on a fixed set of threads, taking one task from each waiting source in turn.
 * post() and work() share the queues, the turn list and the count under one mutex and must change
 * them together: a source stands in turns_ once while it has waiting tasks, and its map entry goes
 * when its queue empties.
 */
#include "server/WorkerPool.h"

namespace pillowick::server {

WorkerPool::WorkerPool(std::size_t threads, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
  const std::size_t count = threads == 0 ? 1 : threads;
  threads_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    threads_.emplace_back([this] { work(); });
  }
}

WorkerPool::~WorkerPool() { shutdown(); }

bool WorkerPool::post(const std::string& source, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || waiting_ >= maxWaiting_) {
      return false;
    }
    auto& line = waitingBySource_[source];
    if (line.empty()) {
      turns_.push_back(source);
    }
    line.push_back(std::move(task));
    ++waiting_;
  }
  taskAdded_.notify_one();
  return true;
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  taskAdded_.notify_all();
  for (auto& thread : threads_) {
    // A thread joined by an earlier shutdown() is skipped, so the destructor may call it again.
    if (thread.joinable()) {
      thread.join();
    }
  }
}

std::size_t WorkerPool::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_;
}

void WorkerPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      taskAdded_.wait(lock, [this] { return stopping_ || waiting_ > 0; });
      // Stopping alone does not end a worker; it leaves once nothing waits, so accepted tasks
      // still run.
      if (waiting_ == 0) {
        return;
      }
      const std::string source = std::move(turns_.front());
      turns_.pop_front();
      auto line = waitingBySource_.find(source);
      task = std::move(line->second.front());
      line->second.pop_front();
      --waiting_;
      if (line->second.empty()) {
        waitingBySource_.erase(line);
      } else {
        // The source rejoins at the back: with a1, a2 from A and b1 from B, the order taken is a1,
        // b1, a2.
        turns_.push_back(source);
      }
    }
    // Runs outside the lock, so post() and the other workers can go on meanwhile.
    task();
  }
}

}  // namespace pillowick::server
