// Date-time text in the one layout the game's parser is known to read: "YYYY-MM-DD HH:MM:SS", UTC.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace pillowick::server {

// What the game is told for an account that never claimed the hourly reward: a date long past.
inline constexpr const char* kNeverClaimedDateTime = "2023-12-12 12:12:12";

[[nodiscard]] std::string formatDateTime(std::chrono::sys_seconds time);

// The store keeps times as whole seconds since the Unix epoch.
[[nodiscard]] std::chrono::sys_seconds fromUnixSeconds(std::int64_t seconds);
[[nodiscard]] std::int64_t unixSeconds(std::chrono::sys_seconds time);

}  // namespace pillowick::server
