#pragma once
// Unguessable tokens from the operating system's secure random source (getrandom), written as
// lowercase hex so they fit any text field: the ids of balance writes and the device's own password
// secret. Empty when the source cannot give enough bytes, so a caller never uses a weak token.

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// `bytes` random bytes as 2 * `bytes` hex characters.
[[nodiscard]] std::optional<std::string> secureToken(std::size_t bytes);

} // namespace platform
