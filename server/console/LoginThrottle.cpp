/*
 * Counts recent login failures in a table of times, oldest first, under one key for the address
 * and one for the operator name. allows() is asked before a password check and recordFailure() is
 * called after a failed one; either key alone can block an attempt. A mutex guards the table, and
 * the private helpers expect it to be held.
 */
#include "server/console/LoginThrottle.h"

namespace pillowick::server::console {

namespace {

// The prefixes keep an address and an operator name with the same text from sharing a count.
std::string addressKey(std::string_view address) { return "address " + std::string(address); }
std::string nameKey(std::string_view name) { return "operator " + std::string(name); }

}  // namespace

LoginThrottle::LoginThrottle(const Clock& clock) : clock_(clock) {}

bool LoginThrottle::allows(std::string_view address, std::string_view operatorName) {
  const auto now = clock_.now();
  const std::lock_guard lock(mutex_);
  return !blocked(addressKey(address), now) && !blocked(nameKey(operatorName), now);
}

void LoginThrottle::recordFailure(std::string_view address, std::string_view operatorName) {
  const auto now = clock_.now();
  const std::lock_guard lock(mutex_);
  if (failures_.size() >= kMaxTrackedKeys) {
    std::erase_if(failures_, [&](const auto& entry) {
      // An entry whose newest failure has left the window can no longer block anyone, so it goes
      // first.
      return entry.second.empty() || now - entry.second.back() >= kWindow;
    });
    if (failures_.size() >= kMaxTrackedKeys) {
      failures_.clear();
    }
  }
  record(addressKey(address), now);
  record(nameKey(operatorName), now);
}

bool LoginThrottle::blocked(const std::string& key, std::chrono::sys_seconds now) {
  // Uses find rather than operator[], so that merely asking does not add keys to the table.
  const auto found = failures_.find(key);
  if (found == failures_.end()) {
    return false;
  }
  auto& times = found->second;
  // With failures at seconds 0, 10, 20, 30 and 40, the key is blocked until second 300, when the
  // first drops out and four remain.
  while (!times.empty() && now - times.front() >= kWindow) {
    times.pop_front();
  }
  return times.size() >= kMaxFailures;
}

void LoginThrottle::record(const std::string& key, std::chrono::sys_seconds now) {
  auto& times = failures_[key];
  times.push_back(now);
  // The newest kMaxFailures times are enough to decide a block, so each list stays short.
  while (times.size() > kMaxFailures) {
    times.pop_front();
  }
}

}  // namespace pillowick::server::console
