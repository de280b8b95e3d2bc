/*
 * Works out which overlaps began, lasted or ended by walking the new sorted list and the ordered
 * map side by side, updating the map in place. A flag on each pair decides whether its end is
 * reported.
 */
#include "engine/physics/detail/TriggerPairs.h"

namespace engine::physics {

TriggerPairs::Changes TriggerPairs::update(const std::vector<ColliderPair>& current)
{
    // Both are in pair order: one walk over the two, the kept pairs staying in place.
    Changes changes;
    auto kept = pairs_.begin();
    for (const ColliderPair& pair : current) {
        // With announced pairs 1-2, 1-3, 2-4 and current 1-3, 2-5: 1-2 exits, 1-3 stays, 2-4
        // exits, 2-5 enters.
        while (kept != pairs_.end() && kept->first < pair) {
            if (kept->second)
                changes.exited.push_back(kept->first);
            kept = pairs_.erase(kept);
        }
        if (kept != pairs_.end() && kept->first == pair) {
            changes.stayed.push_back(pair);
            ++kept;
        } else {
            changes.entered.push_back(pair);
            // Map insertion leaves `kept` valid, still at the next old pair.
            pairs_.emplace_hint(kept, pair, false);
        }
    }
    while (kept != pairs_.end()) {
        if (kept->second)
            changes.exited.push_back(kept->first);
        kept = pairs_.erase(kept);
    }
    return changes;
}

void TriggerPairs::markAnnounced(ColliderPair pair)
{
    auto it = pairs_.find(pair);
    // A pair already forgotten must not be added back.
    if (it != pairs_.end())
        it->second = true;
}

std::vector<ColliderPair> TriggerPairs::forget(ColliderKey key)
{
    std::vector<ColliderPair> forgotten;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first == key || it->first.second == key) {
            if (it->second)
                forgotten.push_back(it->first);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    return forgotten;
}

} // namespace engine::physics
