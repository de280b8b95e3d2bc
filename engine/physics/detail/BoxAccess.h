#pragma once
// The Box2D objects behind the physics components: the world of a Physics2D, the body of a
// Rigidbody2D and the fixture of a collider (null while the component is not in a world). For the
// engine's physics code and the tests that look at Box2D itself. Private to engine/physics.

class b2Body;
class b2Fixture;
class b2World;

namespace engine {
class Collider2D;
class Physics2D;
class Rigidbody2D;
}

namespace engine::physics {

struct BoxAccess {
    [[nodiscard]] static b2World& world(Physics2D& physics);
    [[nodiscard]] static b2Body* body(const Rigidbody2D& body);
    [[nodiscard]] static b2Fixture* fixture(const Collider2D& collider);
};

} // namespace engine::physics
