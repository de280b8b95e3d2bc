// A clock that tests set and move by hand.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "server/Clock.h"

namespace pillowick::server::testing {

class FakeClock final : public Clock {
 public:
  // 2024-03-01 10:00:00 UTC: after the date the game assumes for "never claimed".
  static constexpr std::int64_t kStart = 1709287200;

  [[nodiscard]] std::chrono::sys_seconds now() const override {
    return std::chrono::sys_seconds{std::chrono::seconds{seconds_.load()}};
  }
  void advance(std::chrono::seconds by) { seconds_ += by.count(); }

 private:
  std::atomic<std::int64_t> seconds_{kStart};
};

}  // namespace pillowick::server::testing
