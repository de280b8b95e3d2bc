#pragma once
// Parses the date-times the server sends: "2023-12-12 12:12:12", the ISO form with 'T', optional
// fractional seconds, and an optional 'Z' or +HH:MM / -HH:MM offset. A time without an offset is UTC.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using SysSeconds = std::chrono::sys_time<std::chrono::seconds>;

[[nodiscard]] std::optional<SysSeconds> parseDateTime(std::string_view text);
// "YYYY-MM-DD HH:MM:SS" in UTC.
[[nodiscard]] std::string formatDateTime(SysSeconds time);

} // namespace platform
