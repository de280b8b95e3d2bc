#pragma once
// A 2D body on Box2D. Colliders on the same element or on its children belong to it; colliders with
// no body above them are static and follow their element's transform. Positions are in logical
// pixels; the world runs in metres (kPixelsPerMeter) behind the scenes.
//
// Moving a body by code: move its element (setLocalPosition, setWorldPosition, rotate, or a parent).
// A dynamic body jumps there at the next fixed step. A kinematic body travels there during the next
// fixed step with the velocity that reaches that pose, so dynamic bodies resting on it ride along and
// those in its way are pushed (a claw lifting a prize, an arm sweeping coins); after the step it
// stands exactly at the element's pose and keeps the velocity code gave it with setVelocity (that
// velocity is not added in a step the element moved it).

#include "engine/Component.h"
#include "engine/Math.h"


class b2Body;

namespace engine {

class Physics2D;
namespace physics {
struct BoxAccess;
struct WorldState;
}

class Rigidbody2D final : public Component {
    PILLOWICK_COMPONENT(Rigidbody2D)
public:
    enum class BodyType { Static = 0, Kinematic = 1, Dynamic = 2 };
    enum class ForceMode { Force = 0, Impulse = 1 };

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;            // kg; the colliders' density is derived from it
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    bool bullet = false;       // continuous collision for fast small bodies

    ~Rigidbody2D() override;

    // Switching to kinematic or static stops the body (a thrown knife that sticks stays put).
    void setBodyType(BodyType type);
    [[nodiscard]] Vec2 velocity() const;          // pixels per second
    void setVelocity(Vec2 velocity);
    [[nodiscard]] float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    // Force in pixel units (kg * px / s^2) or impulse (kg * px / s) at the centre of mass.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Puts the body at its element's current world transform and clears nothing else.
    void syncFromElement();

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class Physics2D;
    friend struct physics::BoxAccess;
    friend struct physics::WorldState;
    // Gives the body the component's bodyType (a field that scene data or code may have changed).
    void applyBodyType();

    b2Body* body_ = nullptr;
    Physics2D* physics_ = nullptr;  // the world this body lives in, while it does
    // The element's world pose as the body last left it: a different pose means code moved it.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    float appliedMass_ = -1;       // the mass the fixture densities were last derived from
};

} // namespace engine
