// SIGTERM and SIGINT, taken as a request to stop and waited for on one thread.
//
// Constructed before any other thread starts, it blocks both signals for the whole process, so
// they are never delivered to a worker in the middle of a request; wait() picks them up.
#pragma once

#include <signal.h>

#include <chrono>
#include <optional>

namespace pillowick::server {

class ShutdownSignals {
 public:
  ShutdownSignals();
  ~ShutdownSignals();
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

  // The signal received within `timeout`, if any.
  [[nodiscard]] std::optional<int> wait(std::chrono::milliseconds timeout) const;

 private:
  sigset_t signals_{};
  sigset_t previous_{};
};

}  // namespace pillowick::server
