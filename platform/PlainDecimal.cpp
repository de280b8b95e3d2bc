/*
 * Turns a float or double into decimal text without an exponent. plainDecimalOf deals with NaN,
 * infinities and zero, has to_chars produce the shortest scientific form, and fromScientific then
 * moves the decimal point. The two overloads must stay apart: widening a float to double first
 * would give the digits of the double, so 0.1f would no longer read "0.1".
 */
#include "platform/PlainDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform::detail {
namespace {

// Rewrites the shortest scientific form "-d.ddde±x" as plain decimal text.
std::string fromScientific(std::string_view scientific)
{
    std::string result;
    if (!scientific.empty() && scientific.front() == '-') {
        result.push_back('-');
        scientific.remove_prefix(1);
    }
    auto const exponentAt = scientific.find('e');
    std::string_view const mantissa = scientific.substr(0, exponentAt);
    // atoi accepts the sign that to_chars writes, so "+03" gives 3 and "-05" gives -5.
    int const exponent = std::atoi(std::string(scientific.substr(exponentAt + 1)).c_str());

    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits.push_back(c);
    }
    // The value is 0.DIGITS × 10^(exponent + 1): the point goes after `pointAt` digits.
    int const pointAt = exponent + 1;
    int const digitCount = static_cast<int>(digits.size());
    // For 0.00002 the input is "2e-05": pointAt is -4, so four zeros go between "0." and the digit
    // 2.
    if (pointAt <= 0) {
        result += "0.";
        result.append(static_cast<std::size_t>(-pointAt), '0');
        result += digits;
    } else if (pointAt >= digitCount) {
        result += digits;
        // For 1200 the input is "1.2e+03": the digits are "12" and pointAt is 4, so two zeros are
        // added.
        result.append(static_cast<std::size_t>(pointAt - digitCount), '0');
    } else {
        // For 12.5 the input is "1.25e+01": pointAt is 2, which splits "125" into "12" and "5".
        result += digits.substr(0, static_cast<std::size_t>(pointAt));
        result.push_back('.');
        result += digits.substr(static_cast<std::size_t>(pointAt));
    }
    return result;
}

template <typename Number>
std::string plainDecimalOf(Number value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Must come before the conversion: negative zero would otherwise keep its sign and give "-0".
    if (value == 0)
        return "0"; // negative zero too: the game never needs to tell them apart
    char buffer[64];
    auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc {})
        return "NaN";
    return fromScientific(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

} // namespace

std::string plainDecimal(float value) { return plainDecimalOf(value); }
std::string plainDecimal(double value) { return plainDecimalOf(value); }

} // namespace platform::detail
