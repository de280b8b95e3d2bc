// Salted, slow hashes of device passwords (PBKDF2-HMAC-SHA256), and their constant-time check.
//
// A stored hash reads "pbkdf2-sha256$ITERATIONS$SALT$HASH" (salt and hash in hex), so the work
// factor can be raised later without invalidating older accounts. The password itself is never
// kept.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "server/HashingLane.h"

namespace pillowick::server {

class PasswordHasher {
 public:
  static constexpr int kDefaultIterations = 100000;

  // At most `concurrentHashes` hashes run at once (see HashingLane).
  explicit PasswordHasher(int iterations = kDefaultIterations, std::size_t concurrentHashes = 4,
                          std::size_t maxWaitingHashes = 16);

  [[nodiscard]] std::string hash(std::string_view password) const;
  // True when `password` produced `storedHash`. A malformed stored hash is a mismatch.
  [[nodiscard]] bool verify(std::string_view password, std::string_view storedHash) const;
  // Every call may throw Overloaded when the hashing lane is full.
  // Spends the time of a verification without one, so an unknown device answers no faster than a
  // known device with a wrong password.
  void spendVerificationTime(std::string_view password) const;

 private:
  int iterations_;
  std::unique_ptr<HashingLane> lane_;
  std::string decoyHash_;
};

}  // namespace pillowick::server
