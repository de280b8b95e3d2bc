#include "engine/physics/detail/TriggerPairs.h"

namespace engine::physics {

TriggerPairs::Changes TriggerPairs::update(const std::set<ColliderPair>& current)
{
    Changes changes;
    std::map<ColliderPair, bool> next;
    for (const ColliderPair& pair : current) {
        auto previous = pairs_.find(pair);
        if (previous == pairs_.end()) {
            changes.entered.push_back(pair);
            next.emplace(pair, false);
        } else {
            changes.stayed.push_back(pair);
            next.emplace(pair, previous->second);
        }
    }
    for (const auto& [pair, announced] : pairs_) {
        if (announced && !current.contains(pair))
            changes.exited.push_back(pair);
    }
    pairs_ = std::move(next);
    return changes;
}

void TriggerPairs::markAnnounced(ColliderPair pair)
{
    auto it = pairs_.find(pair);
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
