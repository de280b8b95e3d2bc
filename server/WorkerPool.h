// A fixed number of threads that run tasks in the order they were given, with a bounded line.
//
// The store's work runs here, apart from the threads that move bytes, so a slow store call
// never stalls other connections. A full line refuses the task: the caller answers "busy" at once
// instead of letting work pile up in memory.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pillowick::server {

class WorkerPool {
 public:
  WorkerPool(std::size_t threads, std::size_t maxWaiting);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False when the line is full or the pool is shutting down; the task then does not run.
  [[nodiscard]] bool post(std::function<void()> task);
  // Runs what is already waiting, then joins the threads. Safe to call more than once.
  void shutdown();
  [[nodiscard]] std::size_t waiting() const;

 private:
  void work();

  const std::size_t maxWaiting_;
  mutable std::mutex mutex_;
  std::condition_variable taskAdded_;
  std::deque<std::function<void()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pillowick::server
