// Number text as it travels on the wire: integers and decimals in plain notation.
//
// The game reads every number as text and its parser expects plain decimal text with a point, so
// decimals are written in the shortest form that reads back to the same value and never with an
// exponent (0.00002, not 2e-05). The parsers accept exactly one number and nothing around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pillowick::server {

// The shortest plain decimal text that reads back to `value`; "0" for values that are not finite.
[[nodiscard]] std::string plainDecimal(double value);

// A whole decimal integer ("-12", "500"); nothing else around it, no sign "+", no spaces.
[[nodiscard]] std::optional<std::int64_t> parseInteger(std::string_view text);

// A finite decimal number ("5", "0.00001", "1e-5"); nothing else around it.
[[nodiscard]] std::optional<double> parseDecimal(std::string_view text);

}  // namespace pillowick::server
