#pragma once
// Hands the contacts of a step to components, on the main loop, after the world has stepped: trigger
// exits first (so a pointer that leaves one pin and meets the next ends up "on"), then enters, then
// stays, then solid collision enters. Each side hears about the other collider, on the collider's
// element and, if different, on its body's element, in active and enabled components only. Handlers
// may enable, disable or destroy anything: every side is checked again before each call.
// Private to engine/physics.

#include "engine/Ref.h"
#include "engine/physics/detail/ContactBuffer.h"
#include "engine/physics/detail/TriggerPairs.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider2D;
class Component;
class Element;
}

namespace engine::physics {

struct WorldState;

class ContactDelivery {
public:
    explicit ContactDelivery(WorldState& state) : state_(state) { }

    void afterStep(const std::vector<ContactBuffer::Begun>& begun, const TriggerPairs::Changes& changes);
    // Exits owed by a collider leaving the world; its own side hears them only if `tellRemovedSide`.
    void exitsOfRemoved(Collider2D& removed, Element* removedOwner, ColliderKey removedKey,
                        const std::vector<ColliderPair>& pairs, bool tellRemovedSide);

private:
    struct Side {
        ColliderKey key = 0;
        Collider2D* collider = nullptr;
        Element* bodyElement = nullptr;
        std::weak_ptr<LifeToken> token;
    };
    enum class TriggerKind { Exit, Enter, Stay };

    [[nodiscard]] std::optional<Side> side(ColliderKey key);
    [[nodiscard]] bool registered(const Side& side);
    [[nodiscard]] static bool alive(const Side& side);
    void trigger(TriggerKind kind, const Side& a, const Side& b);
    template<class Call>
    void notify(const Side& side, const Call& call);

    WorldState& state_;
};

} // namespace engine::physics
