/*
 * Flattens a JSON object into a map from key to text, and turns such text back into numbers.
 * parse() converts every top-level value once through textOf, and text() and has() then read the
 * map. Callers pass the text to parseInt, parseCount or parseFloat, which trim surrounding
 * whitespace and give an empty optional instead of a partial or out-of-range value.
 */
#include "platform/JsonAnswer.h"

#include "platform/PlainDecimal.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

std::string textOf(nlohmann::json const& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::string:
        return value.get<std::string>();
    case nlohmann::json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    // The parser gives non-negative whole numbers this type, so 1200 arrives here and -5 in the
    // case above.
    case nlohmann::json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
        // The server writes decimals such as 0.00002; the shortest round-trip form gives its digits
        // back, in plain notation.
        return detail::plainDecimal(value.get<double>());
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "True" : "False";
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
        // A null value still gets an entry in the map, so has() is true for it while text() gives
        // the same empty string as for an absent key.
        return {};
    case nlohmann::json::value_t::object:
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::binary:
        break;
    }
    // A nested object or array is kept as its compact JSON text, which can be given to parse()
    // again if it is an object.
    return value.dump();
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<JsonAnswer> JsonAnswer::parse(std::string_view body)
{
    // With exceptions off, malformed input comes back as a discarded value, which the next check
    // turns into an empty optional.
    auto const document = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object())
        return std::nullopt;
    JsonAnswer answer;
    for (auto const& [key, value] : document.items())
        answer.values_[key] = textOf(value);
    return answer;
}

std::string JsonAnswer::text(std::string_view key) const
{
    auto const found = values_.find(std::string(key));
    return found == values_.end() ? std::string {} : found->second;
}

bool JsonAnswer::has(std::string_view key) const { return values_.contains(std::string(key)); }

namespace {
// The value of at most `maxDigits` decimal digits and nothing else.
std::optional<std::int64_t> digitsValue(std::string_view digits, std::size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::int64_t value = 0;
    for (char const c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        // Cannot overflow as long as maxDigits is at most 18, since 999999999999999999 fits in 64
        // bits. Raising a caller's limit past that breaks this.
        value = value * 10 + (c - '0');
    }
    return value;
}
}

std::optional<int> parseInt(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The largest int has 10 digits, so 11 leaves room for one leading zero; the 64-bit value is
    // range-checked below before it is narrowed. A second sign, as in "--5", fails here because it
    // is not a digit.
    std::optional<std::int64_t> magnitude = digitsValue(text, 11);
    if (!magnitude)
        return std::nullopt;
    // Negating in 64 bits lets -2147483648 through, whose magnitude does not fit in an int.
    std::int64_t const value = negative ? -*magnitude : *magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<std::int64_t> parseCount(std::string_view text) { return digitsValue(trimmed(text), 18); }

std::optional<float> parseFloat(std::string_view text)
{
    // The sign is taken off by hand because from_chars does not accept a leading "+".
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and hex digits; an answer never means those.
    if (text.empty() || !(isDigit(text.front()) || text.front() == '.'))
        return std::nullopt;
    for (char const c : text) {
        if (!(isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::nullopt;
    }
    float value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Requiring the whole text to be used rejects "1.2.3" and "1-2", which pass the character
    // check. A value outside the float range, such as "1e99", reports an error and is rejected
    // too.
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace platform
