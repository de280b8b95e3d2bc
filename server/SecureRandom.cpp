/*
 * Fills the caller's whole span from OpenSSL's generator or throws, so a failure cannot pass
 * unnoticed.
 */
#include "server/SecureRandom.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace pillowick::server {

void fillSecureRandom(std::span<std::uint8_t> bytes) {
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
}

}  // namespace pillowick::server
