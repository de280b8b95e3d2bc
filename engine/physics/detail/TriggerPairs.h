#pragma once
// The pairs of colliders that overlapped a trigger at the last step, and what changed since: pairs
// that are new entered, pairs still there stay, pairs gone exited. A pair is unordered and counted
// once, even when both colliders are triggers. A pair is announced once its enter has been delivered:
// a collider that leaves before that owes no exit. Private to engine/physics.

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

namespace engine::physics {

using ColliderKey = std::uint64_t;

struct ColliderPair {
    ColliderKey first = 0; // the smaller key
    ColliderKey second = 0;

    [[nodiscard]] static ColliderPair of(ColliderKey a, ColliderKey b)
    {
        return a < b ? ColliderPair{a, b} : ColliderPair{b, a};
    }
    [[nodiscard]] ColliderKey other(ColliderKey key) const { return key == first ? second : first; }
    friend auto operator<=>(const ColliderPair&, const ColliderPair&) = default;
};

class TriggerPairs {
public:
    struct Changes {
        std::vector<ColliderPair> exited;
        std::vector<ColliderPair> entered;
        std::vector<ColliderPair> stayed;
    };

    // Makes `current` (in pair order, each pair once) the overlapping set and reports the
    // difference to the previous one.
    [[nodiscard]] Changes update(const std::vector<ColliderPair>& current);
    void markAnnounced(ColliderPair pair);
    // Drops every pair holding `key` (a collider leaving the world) and returns the announced ones.
    [[nodiscard]] std::vector<ColliderPair> forget(ColliderKey key);
    [[nodiscard]] std::size_t size() const { return pairs_.size(); }
    // Whether the pair overlapped at the last update.
    [[nodiscard]] bool contains(ColliderPair pair) const { return pairs_.contains(pair); }

private:
    std::map<ColliderPair, bool> pairs_; // pair -> announced
};

} // namespace engine::physics
