#pragma once
// Reads a server answer the way the game reads it: every value as text. A string gives its characters,
// a number its digits in culture-independent form (1200 and "1200" read alike), a boolean "True" or
// "False", an absent key (or null) "". A body that is not a JSON object is an error the caller sees.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class JsonAnswer {
public:
    // Empty optional when the body is not a JSON object (an HTML error page, a bare word, an array).
    [[nodiscard]] static std::optional<JsonAnswer> parse(std::string_view body);

    [[nodiscard]] std::string text(std::string_view key) const;
    [[nodiscard]] bool has(std::string_view key) const;

private:
    std::unordered_map<std::string, std::string> values_;
};

// Strict conversions of answer text; empty optional when the text is not exactly that kind of value.
[[nodiscard]] std::optional<int> parseInt(std::string_view text);     // 32-bit, optional sign, digits only
[[nodiscard]] std::optional<std::int64_t> parseCount(std::string_view text); // 0 or more, digits only, at most 18
[[nodiscard]] std::optional<float> parseFloat(std::string_view text); // plain or exponent decimal, point only

} // namespace platform
