#pragma once
// Listens to the Box2D world during a step. Solid contacts that begin are recorded, to be delivered
// after the step, since nothing may touch the world (or call game code) while it is locked. Sensor
// fixtures are kept out of Box2D's contact list altogether: Box2D skips sensor pairs without a dynamic
// body, so triggers are found by overlap tests after the step instead. Private to engine/physics.

#include "engine/Math.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

class ContactBuffer final : public b2ContactListener, public b2ContactFilter {
public:
    struct Begun {
        std::uint64_t colliderA = 0; // collider keys from the fixtures' user data
        std::uint64_t colliderB = 0;
        Vec2 point;     // world, pixels
        Vec2 normal;    // from A towards B
        Vec2 velocityA; // at the contact point, pixels per second
        Vec2 velocityB;
    };

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;

    // The contacts begun since the last call, in the order Box2D began them.
    [[nodiscard]] std::vector<Begun> take();

private:
    std::vector<Begun> begun_;
};

} // namespace engine::physics
