#pragma once
// Internal helper of FloatText and JsonAnswer: the shortest decimal that reads back as the same number,
// written out in plain notation (no exponent), so the game never shows or sends "1e-05".

#include <string>

namespace platform::detail {

[[nodiscard]] std::string plainDecimal(float value);
[[nodiscard]] std::string plainDecimal(double value);

} // namespace platform::detail
