// Token buckets, one per key (a client address, a user id): each holds up to `burst` tokens and
// gains `perSecond` a second. take() spends one, or says how long until one is there.
//
// Idle keys are dropped once the table passes its size, so a flood of addresses cannot grow it
// without end; a dropped key starts full again, which only forgives a client that went quiet.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pillowick::server {

struct TokenRate {
  double burst = 1;
  double perSecond = 1;
};

class TokenBucket {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TokenBucket(TokenRate rate, std::size_t maxKeys = 100000);

  // Nothing when a token was spent; else the whole seconds until the next one (at least 1).
  [[nodiscard]] std::optional<std::chrono::seconds> take(std::string_view key);
  // Returns a token that take() spent on something that turned out not to count.
  void giveBack(std::string_view key);

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point updated;
  };
  Bucket& refilled(std::string_view key, Clock::time_point now);
  [[nodiscard]] std::chrono::seconds untilNextToken(const Bucket& bucket) const;
  void dropIdleKeys(Clock::time_point now);

  const TokenRate rate_;
  const std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pillowick::server
