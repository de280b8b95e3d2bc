// Remembers which device passwords were recently verified, so the slow hash runs once per device
// and server run instead of once per request.
//
// It keeps no password: only a keyed digest (HMAC-SHA256 under a key drawn at start-up and never
// stored) of the password together with the stored hash it matched. A changed stored hash therefore
// never matches an old entry. The cache is bounded and forgets everything when it fills up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pillowick::server {

class CredentialCache {
 public:
  explicit CredentialCache(std::size_t capacity = 100000);

  // True only when this exact password was remembered for this device and stored hash.
  [[nodiscard]] bool holds(std::string_view deviceId, std::string_view storedHash,
                           std::string_view password) const;
  void remember(std::string_view deviceId, std::string_view storedHash, std::string_view password);

 private:
  using Digest = std::array<std::uint8_t, 32>;
  [[nodiscard]] Digest digest(std::string_view storedHash, std::string_view password) const;

  const std::size_t capacity_;
  std::array<std::uint8_t, 32> key_{};
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, Digest> entries_;
};

}  // namespace pillowick::server
