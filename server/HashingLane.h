// The few threads' worth of password hashing the server does at once, with a bounded line.
//
// Each hash takes tens of milliseconds of a core. Without a bound, a flood of unknown devices or
// wrong passwords would have every worker hashing and honest requests of known devices (whose
// verified password is remembered) would wait behind them; with it, at most `concurrent` hash and
// `maxWaiting` wait, and any more are refused at once (Overloaded).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace pillowick::server {

class HashingLane {
 public:
  HashingLane(std::size_t concurrent, std::size_t maxWaiting);

  // Holds one place in the lane while it lives.
  class Place {
   public:
    explicit Place(HashingLane& lane);
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

   private:
    HashingLane& lane_;
  };

 private:
  const std::size_t concurrent_;
  const std::size_t maxWaiting_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::size_t running_ = 0;
  std::size_t waiting_ = 0;
};

}  // namespace pillowick::server
