/*
 * Limits how often a key may act without running a timer: a bucket is topped up from the elapsed
 * time when take() or giveBack() touches it. Both hold the mutex while the private helpers, which
 * take no lock themselves, work on the shared table.
 */
#include "server/TokenBucket.h"

#include <algorithm>
#include <cmath>

namespace pillowick::server {

// A burst below 1 could never reach the whole token take() needs, and a rate of 0 would make
// untilNextToken() divide by zero.
TokenBucket::TokenBucket(TokenRate rate, std::size_t maxKeys)
    : rate_{std::max(rate.burst, 1.0), std::max(rate.perSecond, 1e-6)}, maxKeys_(maxKeys) {}

TokenBucket::Bucket& TokenBucket::refilled(std::string_view key, Clock::time_point now) {
  auto found = buckets_.find(std::string(key));
  if (found == buckets_.end()) {
    // Room is made before inserting, as a later sweep could erase the bucket whose reference is
    // returned.
    if (buckets_.size() >= maxKeys_) {
      dropIdleKeys(now);
    }
    found = buckets_.emplace(std::string(key), Bucket{rate_.burst, now}).first;
  }
  Bucket& bucket = found->second;
  const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  bucket.tokens = std::min(rate_.burst, bucket.tokens + elapsed * rate_.perSecond);
  bucket.updated = now;
  return bucket;
}

std::chrono::seconds TokenBucket::untilNextToken(const Bucket& bucket) const {
  const double missing = 1.0 - bucket.tokens;
  return std::chrono::seconds(
      std::max<long long>(1, static_cast<long long>(std::ceil(missing / rate_.perSecond))));
}

void TokenBucket::dropIdleKeys(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
    return entry.second.tokens + elapsed * rate_.perSecond >= rate_.burst;
  });
  if (buckets_.size() >= maxKeys_) {
    // Every key is busy: a flood of addresses. Start over rather than grow.
    buckets_.clear();
  }
}

std::optional<std::chrono::seconds> TokenBucket::take(std::string_view key) {
  std::lock_guard lock(mutex_);
  Bucket& bucket = refilled(key, Clock::now());
  if (bucket.tokens < 1.0) {
    return untilNextToken(bucket);
  }
  bucket.tokens -= 1.0;
  return std::nullopt;
}

void TokenBucket::giveBack(std::string_view key) {
  std::lock_guard lock(mutex_);
  Bucket& bucket = refilled(key, Clock::now());
  bucket.tokens = std::min(rate_.burst, bucket.tokens + 1.0);
}

}  // namespace pillowick::server
