#pragma once
// A reward table's entry by the index scene data or a contact hands a controller: null when the index
// names no entry, so a bad index pays nothing instead of reading past the table.

#include <cstddef>
#include <vector>

namespace games {

template<class Entry>
[[nodiscard]] const Entry* entryAt(const std::vector<Entry>& table, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

} // namespace games
