#pragma once
// A table of texts indexed [language index, text key], as the game's text tables are, and the one
// lookup they share: a language outside the table reads as language 0, a key outside it as "".

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

template<std::size_t Languages, std::size_t Keys>
using TextTable = std::array<std::array<std::string_view, Keys>, Languages>;

template<std::size_t Languages, std::size_t Keys>
[[nodiscard]] constexpr std::string_view textAt(const TextTable<Languages, Keys>& table, std::int32_t lang, std::int32_t key)
{
    if (lang < 0 || static_cast<std::size_t>(lang) >= Languages)
        lang = 0;
    if (key < 0 || static_cast<std::size_t>(key) >= Keys)
        return {};
    return table[static_cast<std::size_t>(lang)][static_cast<std::size_t>(key)];
}

} // namespace core
