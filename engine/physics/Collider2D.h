#pragma once
// 2D colliders. A trigger (sensor) reports enter, stay (every fixed step while overlapping) and exit
// against any other collider, whatever the two bodies' types: a pin turning with a wheel that meets a
// fixed pointer is reported like a falling coin entering a slot. Solid colliders collide and report
// collision enter. Contacts are delivered on the main loop after each fixed step, to the components
// on the collider's element and, if different, on its body's element.

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

class b2Fixture;

namespace engine {

class Rigidbody2D;
class Physics2D;
namespace physics {
struct BoxAccess;
struct WorldState;
}

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;

    // The body this collider belongs to (on its element or the nearest parent), or null for static.
    [[nodiscard]] Rigidbody2D* attachedBody() const;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Appends the numbers its outline is made of besides its element's transform (the offset and
    // the size, radius or points), so the physics can tell when the outline must be built again.
    virtual void outlineInputs(std::vector<float>& inputs) const;

protected:
    void collideFields(FieldVisitor& v);

private:
    friend class Physics2D;
    friend struct physics::BoxAccess;
    friend struct physics::WorldState;
    b2Fixture* fixture_ = nullptr;
    Physics2D* physics_ = nullptr; // the world this collider is registered with, while it is
    std::uint64_t physicsId_ = 0;   // its key there (fixture user data holds it, never a pointer)
};

class BoxCollider2D final : public Collider2D {
    PILLOWICK_COMPONENT(BoxCollider2D)
public:
    Vec2 size{100, 100};
    void fields(FieldVisitor& v) override;
    void outlineInputs(std::vector<float>& inputs) const override;
};

class CircleCollider2D final : public Collider2D {
    PILLOWICK_COMPONENT(CircleCollider2D)
public:
    float radius = 50;
    void fields(FieldVisitor& v) override;
    void outlineInputs(std::vector<float>& inputs) const override;
};

class PolygonCollider2D final : public Collider2D {
    PILLOWICK_COMPONENT(PolygonCollider2D)
public:
    std::vector<float> points; // x0, y0, x1, y1, ... convex, at most 8 points
    void fields(FieldVisitor& v) override;
    void outlineInputs(std::vector<float>& inputs) const override;
};

struct Collision2D {
    Collider2D* collider = nullptr; // the other collider
    Collider2D* otherCollider = nullptr; // ours
    Vec2 point;                     // world contact point
    Vec2 normal;                    // unit, from the other collider towards ours
    Vec2 relativeVelocity;          // ours minus the other's at the contact, pixels per second
};

} // namespace engine
