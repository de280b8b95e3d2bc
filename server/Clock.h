// The server's clock, in whole seconds of UTC.
//
// Everything that depends on time (the hourly reward, the date-time answer, the record dates) asks
// this clock, so tests can drive time with a clock of their own.
#pragma once

#include <chrono>

namespace pillowick::server {

class Clock {
 public:
  virtual ~Clock() = default;
  [[nodiscard]] virtual std::chrono::sys_seconds now() const = 0;
};

class SystemClock final : public Clock {
 public:
  [[nodiscard]] std::chrono::sys_seconds now() const override;
};

}  // namespace pillowick::server
