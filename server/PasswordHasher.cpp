/*
 * Hashes passwords with salted PBKDF2 and checks them against text of the form
 * scheme$iterations$salt$hash. Since the text carries its own salt and iteration count, verify()
 * can still check hashes made under another iterations setting. Every derivation runs while a
 * Place in the shared lane_ is held, and a decoy hash made at construction stands in when there is
 * no usable stored one.
 */
#include "server/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "server/NumberText.h"
#include "server/SecureRandom.h"

namespace pillowick::server {

namespace {

// Written into each hash and compared by parse(); changing it makes the hashes already stored
// unreadable.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// A stored hash asking for more work than this is treated as damaged, not obeyed.
constexpr std::int64_t kMaxIterations = 10'000'000;

std::string toHex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0f]);
  }
  return text;
}

// Reads lowercase digits only, as toHex writes them. Empty text gives an empty vector rather than
// a failure, so parse() checks the sizes itself.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text) {
  if (text.size() % 2 != 0) {
    return std::nullopt;
  }
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = nibble(text[i]);
    const int low = nibble(text[i + 1]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    // For "a7" this is 10 * 16 + 7 = 167.
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::vector<std::uint8_t> derive(std::string_view password, const std::vector<std::uint8_t>& salt,
                                 int iterations) {
  std::vector<std::uint8_t> key(kHashBytes);
  // OpenSSL returns 1 on success; throwing otherwise keeps a key that was never filled in from
  // being stored or compared.
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(key.size()), key.data()) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return key;
}

struct ParsedHash {
  int iterations = 0;
  std::vector<std::uint8_t> salt;
  std::vector<std::uint8_t> hash;
};

std::optional<ParsedHash> parse(std::string_view stored) {
  std::array<std::string_view, 4> parts;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto separator = stored.find('$');
    // A separator must be found for the first three parts and be absent for the last, so exactly
    // three '$' pass: "a$b$c" fails at i = 2 and "a$b$c$d$e" at i = 3.
    if ((separator == std::string_view::npos) != (i == parts.size() - 1)) {
      return std::nullopt;
    }
    parts[i] = stored.substr(0, separator);
    stored =
        separator == std::string_view::npos ? std::string_view{} : stored.substr(separator + 1);
  }
  const auto iterations = parseInteger(parts[1]);
  auto salt = fromHex(parts[2]);
  auto hash = fromHex(parts[3]);
  // The iteration bounds also make the narrowing to int below lossless, and the fixed hash size is
  // what lets verify() compare kHashBytes without a length check.
  if (parts[0] != kScheme || !iterations || *iterations < 1 || *iterations > kMaxIterations ||
      !salt || salt->empty() || !hash || hash->size() != kHashBytes) {
    return std::nullopt;
  }
  return ParsedHash{static_cast<int>(*iterations), std::move(*salt), std::move(*hash)};
}

}  // namespace

// hash() reads iterations_ and lane_, so the class must declare both before decoyHash_, as members
// are initialized in declaration order. Constructing a hasher therefore costs one full derivation.
PasswordHasher::PasswordHasher(int iterations, std::size_t concurrentHashes,
                               std::size_t maxWaitingHashes)
    : iterations_(iterations < 1 ? 1 : iterations),
      lane_(std::make_unique<HashingLane>(concurrentHashes, maxWaitingHashes)),
      decoyHash_(hash("decoy")) {}

std::string PasswordHasher::hash(std::string_view password) const {
  std::vector<std::uint8_t> salt(kSaltBytes);
  fillSecureRandom(salt);
  const HashingLane::Place place(*lane_);
  const auto key = derive(password, salt, iterations_);
  return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" + toHex(salt) + "$" +
         toHex(key);
}

bool PasswordHasher::verify(std::string_view password, std::string_view storedHash) const {
  const auto parsed = parse(storedHash);
  if (!parsed) {
    // Runs before this call takes a Place, because spendVerificationTime takes its own; holding
    // one here already would make a single check occupy two.
    spendVerificationTime(password);
    return false;
  }
  const HashingLane::Place place(*lane_);
  const auto key = derive(password, parsed->salt, parsed->iterations);
  // Unlike memcmp, the time this takes does not depend on where the first differing byte is.
  return CRYPTO_memcmp(key.data(), parsed->hash.data(), kHashBytes) == 0;
}

void PasswordHasher::spendVerificationTime(std::string_view password) const {
  // The decoy's salt and work factor match real hashes; the result is ignored.
  const auto parsed = parse(decoyHash_);
  if (parsed) {
    const HashingLane::Place place(*lane_);
    const auto key = derive(password, parsed->salt, parsed->iterations);
    static_cast<void>(CRYPTO_memcmp(key.data(), parsed->hash.data(), kHashBytes));
  }
}

}  // namespace pillowick::server
