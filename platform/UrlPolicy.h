#pragma once
// Which URLs the game's HTTP client may fetch: https anywhere, plain http only on this machine
// (127.0.0.0/8, localhost, [::1]), so a misconfigured build never sends the device password in the clear.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Empty when the URL may be fetched; otherwise why not, in words for the log.
[[nodiscard]] std::optional<std::string> urlRefusal(std::string_view url);

} // namespace platform
