/*
 * Keeps one digest per device id in a map under a shared mutex, so lookups run side by side and
 * only remember() excludes the others. Both compute their digest before taking the lock, which
 * keeps the hashing out of the locked section.
 */
#include "server/CredentialCache.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <mutex>
#include <stdexcept>
#include <string>

#include "server/SecureRandom.h"

namespace pillowick::server {

CredentialCache::CredentialCache(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {
  fillSecureRandom(key_);
}

bool CredentialCache::holds(std::string_view deviceId, std::string_view storedHash,
                            std::string_view password) const {
  const Digest wanted = digest(storedHash, password);
  std::shared_lock lock(mutex_);
  const auto entry = entries_.find(std::string(deviceId));
  // CRYPTO_memcmp takes the same time wherever the digests differ, so timing does not reveal how
  // much matched.
  return entry != entries_.end() &&
         CRYPTO_memcmp(entry->second.data(), wanted.data(), wanted.size()) == 0;
}

void CredentialCache::remember(std::string_view deviceId, std::string_view storedHash,
                               std::string_view password) {
  const Digest value = digest(storedHash, password);
  std::unique_lock lock(mutex_);
  // With capacity 2 and devices A and B held, remembering C empties the map and leaves only C; A
  // and B go through the slow hash once more.
  if (entries_.size() >= capacity_) {
    entries_.clear();
  }
  entries_.insert_or_assign(std::string(deviceId), value);
}

CredentialCache::Digest CredentialCache::digest(std::string_view storedHash,
                                                std::string_view password) const {
  // The stored hash never contains a NUL, so the separator keeps the two parts apart.
  std::string message(storedHash);
  // Without it, hash "ab" with password "c" and hash "a" with password "bc" would form the same
  // message.
  message.push_back('\0');
  message.append(password);
  Digest out{};
  unsigned int length = 0;
  if (HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
           reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(),
           &length) == nullptr ||
      length != out.size()) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  OPENSSL_cleanse(message.data(), message.size());
  return out;
}

}  // namespace pillowick::server
