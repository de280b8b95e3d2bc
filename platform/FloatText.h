#pragma once
// A float's text form wherever the game shows or sends one: the shortest decimal that reads back as
// the same float, in plain notation, never an exponent: 1.5, 500000, 5, 0.00001.

#include <string>

namespace platform {

[[nodiscard]] std::string floatText(float value);

} // namespace platform
