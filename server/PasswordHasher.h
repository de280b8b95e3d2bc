// Salted, slow hashes of device passwords (PBKDF2-HMAC-SHA256), and their constant-time check.
//
// A stored hash reads "pbkdf2-sha256$ITERATIONS$SALT$HASH" (salt and hash in hex), so the work
// factor can be raised later without invalidating older accounts. The password itself is never
// kept.
#pragma once

#include <string>
#include <string_view>

namespace pillowick::server {

class PasswordHasher {
 public:
  static constexpr int kDefaultIterations = 100000;

  explicit PasswordHasher(int iterations = kDefaultIterations);

  [[nodiscard]] std::string hash(std::string_view password) const;
  // True when `password` produced `storedHash`. A malformed stored hash is a mismatch.
  [[nodiscard]] bool verify(std::string_view password, std::string_view storedHash) const;
  // Spends the time of a verification without one, so an unknown device answers no faster than a
  // known device with a wrong password.
  void spendVerificationTime(std::string_view password) const;

 private:
  int iterations_;
  std::string decoyHash_;
};

}  // namespace pillowick::server
