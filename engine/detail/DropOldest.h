#pragma once
// The one eviction rule of the bounded caches (sprite bitmaps, audio clips, sprite textures): of the
// entries that may go, the one used longest ago goes first, and dropping stops as soon as the cache
// is back within its bound.

#include <algorithm>
#include <vector>

namespace engine::detail {

// `lastUsed(entry)` orders the candidates (smaller is older); `overBound()` tells whether the cache
// still holds too much; `drop(entry)` frees one.
template <class Entry, class LastUsed, class OverBound, class Drop>
void dropOldest(std::vector<Entry*> candidates, LastUsed lastUsed, OverBound overBound, Drop drop)
{
    std::sort(candidates.begin(), candidates.end(),
              [&](const Entry* a, const Entry* b) { return lastUsed(*a) < lastUsed(*b); });
    for (Entry* entry : candidates) {
        if (!overBound())
            break;
        drop(*entry);
    }
}

} // namespace engine::detail
