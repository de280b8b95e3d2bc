// Writes one JSON object with its keys in the order given and its numbers as the game reads them.
//
// General JSON writers print small decimals with an exponent (2e-05); the game's parser wants plain
// decimal text, so decimals come in as text already written by plainDecimal (numberText). Strings
// are escaped, and bytes that are not UTF-8 become U+FFFD, so any stored text yields valid JSON.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pillowick::server {

class JsonObjectText {
 public:
  JsonObjectText& text(std::string_view key, std::string_view value);
  JsonObjectText& integer(std::string_view key, std::int64_t value);
  // A number already in canonical plain text (a stored setting).
  JsonObjectText& numberText(std::string_view key, std::string_view plainNumber);
  JsonObjectText& null(std::string_view key);

  [[nodiscard]] std::string str() const;

 private:
  void key(std::string_view name);

  std::string body_;
};

// A JSON string literal of `value`, quotes included.
[[nodiscard]] std::string jsonString(std::string_view value);

}  // namespace pillowick::server
