/*
 * Keeps the operators' sessions in a map guarded by one mutex, and makes and checks the random
 * tokens that name them. start() adds a session, use() looks one up and renews its idle time, and
 * end() removes it. A notice is stored with setNotice() after an action and handed out once by
 * takeNotice() for a later page. Callers get copies, so changing a returned session does not alter
 * the stored one.
 */
#include "server/console/ConsoleSessions.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "server/SecureRandom.h"

namespace pillowick::server::console {

std::string randomToken() {
  std::array<std::uint8_t, 32> bytes{};
  fillSecureRandom(bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const auto byte : bytes) {
    // High half first, so the byte 0x3a becomes "3a" and 32 bytes become the 64 characters
    // isToken() expects.
    token += kHex[byte >> 4];
    token += kHex[byte & 0x0f];
  }
  return token;
}

bool isToken(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool sameToken(std::string_view a, std::string_view b) {
  // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both. Two empty
  // texts do not match, so a missing token cannot equal another missing one.
  return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

ConsoleSessions::ConsoleSessions(const Clock& clock, std::chrono::seconds idleTimeout)
    : clock_(clock), idleTimeout_(idleTimeout) {}

ConsoleSession ConsoleSessions::start(std::string_view operatorName) {
  ConsoleSession session{randomToken(), std::string(operatorName), randomToken(), {},
                         clock_.now()};
  const std::lock_guard lock(mutex_);
  dropExpired(session.lastUsed);
  // Makes room before inserting, so the map never exceeds kMaxSessions. The session evicted is the
  // one unused for longest, not the one started first.
  while (sessions_.size() >= kMaxSessions) {
    auto oldest = sessions_.begin();
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
      if (it->second.lastUsed < oldest->second.lastUsed) {
        oldest = it;
      }
    }
    sessions_.erase(oldest);
  }
  sessions_.emplace(session.id, session);
  return session;
}

std::optional<ConsoleSession> ConsoleSessions::use(std::string_view id) {
  const auto now = clock_.now();
  const std::lock_guard lock(mutex_);
  dropExpired(now);
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) {
    return std::nullopt;
  }
  // Each use restarts the idle period, so an active operator stays logged in however old the
  // session is.
  found->second.lastUsed = now;
  return found->second;
}

void ConsoleSessions::end(std::string_view id) {
  const std::lock_guard lock(mutex_);
  if (const auto found = sessions_.find(id); found != sessions_.end()) {
    sessions_.erase(found);
  }
}

void ConsoleSessions::setNotice(std::string_view id, Notice notice) {
  const std::lock_guard lock(mutex_);
  // A notice for a session that has ended meanwhile is dropped.
  if (const auto found = sessions_.find(id); found != sessions_.end()) {
    found->second.notice = std::move(notice);
  }
}

Notice ConsoleSessions::takeNotice(std::string_view id) {
  const std::lock_guard lock(mutex_);
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) {
    return {};
  }
  return std::exchange(found->second.notice, {});
}

// The caller must hold mutex_. With a timeout of 600 s, a session last used at second 1000 is gone
// from second 1600 on.
void ConsoleSessions::dropExpired(std::chrono::sys_seconds now) {
  std::erase_if(sessions_,
                [&](const auto& entry) { return now - entry.second.lastUsed >= idleTimeout_; });
}

}  // namespace pillowick::server::console
