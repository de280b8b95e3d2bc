#include "server/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace pillowick::server {

std::string plainDecimal(double value) {
  if (!std::isfinite(value) || value == 0.0) {
    return "0";  // also turns -0 into 0
  }
  // Fixed notation without a precision is the shortest text that round-trips; the largest finite
  // double needs 309 digits before the point, the smallest 1074 after it.
  std::array<char, 1100> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  if (error != std::errc{}) {
    return "0";
  }
  return std::string(buffer.data(), end);
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  std::int64_t value = 0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  if (text.empty() || error != std::errc{} || end != last) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> parseDecimal(std::string_view text) {
  double value = 0.0;
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::general);
  if (text.empty() || error != std::errc{} || end != last || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace pillowick::server
