// The logged-in operators of the web console, kept in memory: a restart logs everyone out.
//
// A session is named by a random 256-bit id (the cookie) and carries its own random CSRF token,
// which every form of the session sends back. A session unused for `idleTimeout` is over; so is
// every session beyond the newest kMaxSessions. Safe to use from several threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/Clock.h"

namespace pillowick::server::console {

// The outcome of an operator's last action, shown once on the next page they see.
struct Notice {
  std::string text;
  bool refused = false;
};

struct ConsoleSession {
  std::string id;
  std::string operatorName;
  std::string csrfToken;
  Notice notice;
  std::chrono::sys_seconds lastUsed{};
};

class ConsoleSessions {
 public:
  static constexpr std::size_t kMaxSessions = 256;

  ConsoleSessions(const Clock& clock, std::chrono::seconds idleTimeout);

  [[nodiscard]] ConsoleSession start(std::string_view operatorName);
  // The live session with this id, marked as used now; nothing when it is unknown or expired.
  [[nodiscard]] std::optional<ConsoleSession> use(std::string_view id);
  void end(std::string_view id);
  void setNotice(std::string_view id, Notice notice);
  // The session's notice, cleared.
  [[nodiscard]] Notice takeNotice(std::string_view id);

 private:
  void dropExpired(std::chrono::sys_seconds now);

  const Clock& clock_;
  const std::chrono::seconds idleTimeout_;
  std::mutex mutex_;
  std::map<std::string, ConsoleSession, std::less<>> sessions_;
};

// 32 random bytes in hex.
[[nodiscard]] std::string randomToken();
// True for a text of randomToken()'s form.
[[nodiscard]] bool isToken(std::string_view text);
// Compares in time independent of where the texts differ.
[[nodiscard]] bool sameToken(std::string_view a, std::string_view b);

}  // namespace pillowick::server::console
