#pragma once
// Puts together the text key of a cache look-up in a buffer kept from one look-up to the next: a
// look-up made for every label or image of every frame then allocates nothing once the buffer has
// grown to its keys' length. Numbers are written in decimal, as std::to_string writes them.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace frontend {

class KeyBuilder {
public:
    KeyBuilder& start()
    {
        text_.clear();
        return *this;
    }
    KeyBuilder& add(std::string_view piece)
    {
        text_.append(piece);
        return *this;
    }
    KeyBuilder& add(char piece)
    {
        text_.push_back(piece);
        return *this;
    }
    KeyBuilder& add(std::integral auto number)
    {
        char digits[24];
        auto written = std::to_chars(digits, digits + sizeof digits, number);
        text_.append(digits, written.ptr);
        return *this;
    }
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace frontend
