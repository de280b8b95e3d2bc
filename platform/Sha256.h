#pragma once
// SHA-256 of a byte string, as 64 lower-case hex digits (OpenSSL's digest). The device id is the only
// thing hashed, once per launch.

#include <string>
#include <string_view>

namespace platform {

[[nodiscard]] std::string sha256Hex(std::string_view data);

} // namespace platform
