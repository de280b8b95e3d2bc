/*
 * Draws random ids from secure bytes, and brings typed ids into the same upper-case form so that
 * the two can be compared.
 */
#include "server/UserIdGenerator.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "server/SecureRandom.h"

namespace pillowick::server {

std::string UserIdGenerator::next() const {
  // Rejection sampling keeps every character equally likely.
  constexpr unsigned kUsable = 256 - 256 % kAlphabet.size();
  std::string id;
  std::vector<std::uint8_t> bytes(kLength * 2);
  while (id.size() < kLength) {
    fillSecureRandom(bytes);
    // With 31 characters kUsable is 248: byte 247 gives index 30, the last one, while 248 to 255
    // are skipped. If too few bytes are usable, the outer loop draws again.
    for (const std::uint8_t byte : bytes) {
      if (byte < kUsable && id.size() < kLength) {
        id.push_back(kAlphabet[byte % kAlphabet.size()]);
      }
    }
  }
  return id;
}

std::string UserIdGenerator::normalise(std::string_view typed) {
  const auto first = typed.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = typed.find_last_not_of(" \t\r\n");
  std::string id(typed.substr(first, last - first + 1));
  for (char& c : id) {
    // The cast to unsigned char is needed because toupper() is undefined for negative values.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return id;
}

}  // namespace pillowick::server
