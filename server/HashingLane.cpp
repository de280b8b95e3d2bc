/*
 * Counts running and waiting hashes under one mutex; constructing a Place takes a slot, waits for
 * one or throws, and destroying it frees the slot.
 */
#include "server/HashingLane.h"

#include "server/Overloaded.h"

namespace pillowick::server {

// Zero `concurrent` becomes one, since with no slots a waiting Place would never wake.
HashingLane::HashingLane(std::size_t concurrent, std::size_t maxWaiting)
    : concurrent_(concurrent == 0 ? 1 : concurrent), maxWaiting_(maxWaiting) {}

HashingLane::Place::Place(HashingLane& lane) : lane_(lane) {
  std::unique_lock lock(lane_.mutex_);
  if (lane_.running_ >= lane_.concurrent_) {
    if (lane_.waiting_ >= lane_.maxWaiting_) {
      throw Overloaded{};
    }
    ++lane_.waiting_;
    lane_.freed_.wait(lock, [this] { return lane_.running_ < lane_.concurrent_; });
    --lane_.waiting_;
  }
  ++lane_.running_;
}

HashingLane::Place::~Place() {
  {
    std::lock_guard lock(lane_.mutex_);
    --lane_.running_;
  }
  lane_.freed_.notify_one();
}

}  // namespace pillowick::server
