/*
 * Passes tasks from the submitting thread to the workers through one deque under one mutex. Each
 * direction has its own condition variable: one reports a new task, the other a freed place.
 */
#include "server/BoundedTaskQueue.h"

namespace pillowick::server {

BoundedTaskQueue::BoundedTaskQueue(std::size_t workers, std::size_t maxWaiting)
    : maxWaiting_(maxWaiting == 0 ? 1 : maxWaiting) {
  const std::size_t count = workers == 0 ? 1 : workers;
  workers_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    workers_.emplace_back([this] { work(); });
  }
}

BoundedTaskQueue::~BoundedTaskQueue() { shutdown(); }

void BoundedTaskQueue::enqueue(std::function<void()> task) {
  {
    std::unique_lock lock(mutex_);
    roomMade_.wait(lock, [this] { return waiting_.size() < maxWaiting_ || stopping_; });
    waiting_.push_back(std::move(task));
  }
  taskAdded_.notify_one();
}

void BoundedTaskQueue::shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  taskAdded_.notify_all();
  roomMade_.notify_all();
  for (auto& worker : workers_) {
    // The destructor calls shutdown() again after an explicit call; by then the threads are joined
    // and no longer joinable.
    if (worker.joinable()) {
      worker.join();
    }
  }
}

void BoundedTaskQueue::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      taskAdded_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
      // The wait ends on an empty deque only when stopping, so tasks still waiting are run first.
      if (waiting_.empty()) {
        return;
      }
      task = std::move(waiting_.front());
      waiting_.pop_front();
    }
    roomMade_.notify_one();
    task();
  }
}

}  // namespace pillowick::server
