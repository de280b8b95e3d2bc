// The HTTP server's workers: a fixed number of threads and a bounded line of accepted connections.
//
// When the line is full, the accepting thread waits for room instead of queueing without end, so a
// flood of connections waits in the kernel's backlog rather than in the server's memory.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pillowick::server {

class BoundedTaskQueue final : public httplib::TaskQueue {
 public:
  BoundedTaskQueue(std::size_t workers, std::size_t maxWaiting);
  ~BoundedTaskQueue() override;
  BoundedTaskQueue(const BoundedTaskQueue&) = delete;
  BoundedTaskQueue& operator=(const BoundedTaskQueue&) = delete;

  void enqueue(std::function<void()> task) override;
  // Runs what is already waiting, then joins the workers.
  void shutdown() override;

 private:
  void work();

  const std::size_t maxWaiting_;
  std::mutex mutex_;
  std::condition_variable taskAdded_;
  std::condition_variable roomMade_;
  std::deque<std::function<void()>> waiting_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace pillowick::server
