// A fixed number of threads that run tasks, with a bounded line shared fairly between sources.
//
// The store's work runs here, apart from the threads that move bytes, so a slow store call
// never stalls other connections. Each task names its source (a client address); the line takes
// the sources in turn, one task each, so a source that floods waits behind its own tasks and not
// in front of everyone else's. Tasks of one source run in the order they were given. A full line
// refuses the task: the caller answers "busy" at once instead of letting work pile up in memory.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pillowick::server {

class WorkerPool {
 public:
  WorkerPool(std::size_t threads, std::size_t maxWaiting);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // False when the line is full or the pool is shutting down; the task then does not run.
  [[nodiscard]] bool post(const std::string& source, std::function<void()> task);
  // Runs what is already waiting, then joins the threads. Safe to call more than once.
  void shutdown();
  [[nodiscard]] std::size_t waiting() const;

 private:
  void work();

  const std::size_t maxWaiting_;
  mutable std::mutex mutex_;
  std::condition_variable taskAdded_;
  // The tasks waiting, by source, and the sources in the order of their next turn.
  std::unordered_map<std::string, std::deque<std::function<void()>>> waitingBySource_;
  std::deque<std::string> turns_;
  std::size_t waiting_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace pillowick::server
