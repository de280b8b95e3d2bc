// Limits failed console logins, per client address and per operator name: after kMaxFailures
// failures within kWindow, further attempts are refused without a password check until the window
// has passed. Guessing is slowed to a handful of tries per window, from many addresses too, while
// an operator who mistyped waits a few minutes at worst. Safe to use from several threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/Clock.h"

namespace pillowick::server::console {

class LoginThrottle {
 public:
  static constexpr std::size_t kMaxFailures = 5;
  static constexpr std::chrono::seconds kWindow{300};
  // Beyond this many tracked keys the oldest are forgotten, so the table cannot grow without end.
  static constexpr std::size_t kMaxTrackedKeys = 10000;

  explicit LoginThrottle(const Clock& clock);

  [[nodiscard]] bool allows(std::string_view address, std::string_view operatorName);
  void recordFailure(std::string_view address, std::string_view operatorName);

 private:
  [[nodiscard]] bool blocked(const std::string& key, std::chrono::sys_seconds now);
  void record(const std::string& key, std::chrono::sys_seconds now);

  const Clock& clock_;
  std::mutex mutex_;
  std::map<std::string, std::deque<std::chrono::sys_seconds>, std::less<>> failures_;
};

}  // namespace pillowick::server::console
