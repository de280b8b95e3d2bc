#pragma once
// The scene's physics world on Box2D 2.4. Each fixed step: bodies and colliders whose elements moved
// are put where their elements are (kinematic bodies travel there during the step, see Rigidbody2D),
// the world steps, bodies the step moved (dynamic ones, kinematic ones with a velocity) write their
// pose back to their elements, then trigger and collision contacts are delivered to components. Triggers are found by overlap tests, so they work between any two
// body types, colliders without a body included.

#include "engine/Math.h"

#include <memory>

namespace engine {

class Scene;
class Rigidbody2D;
class Collider2D;
namespace physics {
struct BoxAccess;
}

inline constexpr float kPixelsPerMeter = 100;

class Physics2D {
public:
    explicit Physics2D(Scene& scene);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Pixels per second squared; default (0, -981).
    void setGravity(Vec2 gravity);
    [[nodiscard]] Vec2 gravity() const;
    void step(float seconds);

    // How a collider leaves the world: disabled (both sides hear the trigger exits), destroyed
    // (only the other sides do), or silently (its component is being freed).
    enum class Removal { Disabled, Destroyed, Silent };

    // Called by the physics components as they enable and disable.
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider, Removal removal = Removal::Disabled);

private:
    friend struct physics::BoxAccess;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace engine
