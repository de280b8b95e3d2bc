// Random bytes from the operating system's cryptographic generator (salts, user ids, cache keys).
#pragma once

#include <cstdint>
#include <span>

namespace pillowick::server {

// Throws std::runtime_error if the generator fails, which it does not on a working system.
void fillSecureRandom(std::span<std::uint8_t> bytes);

}  // namespace pillowick::server
