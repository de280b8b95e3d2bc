/*
 * Ties the component to its Box2D body. Enabling adds it to the scene's physics world; disable,
 * destroy and the destructor take it out only while physics_ is still set. The velocity and force
 * calls convert units and do nothing, or return zero, without a body. Changes Box2D forbids during
 * a step, type and transform, are skipped while the world is locked.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/Element.h"
#include "engine/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/detail/PhysicsUnits.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

namespace engine {

using physics::toMeters;
using physics::toPixels;

Rigidbody2D::~Rigidbody2D()
{
    if (physics_)
        physics_->removeBody(*this);
}

void Rigidbody2D::fields(FieldVisitor& v)
{
    enumField(v, "bodyType", bodyType);
    v.field("gravityScale", gravityScale);
    v.field("mass", mass);
    v.field("linearDamping", linearDamping);
    v.field("angularDamping", angularDamping);
    v.field("freezeRotation", freezeRotation);
    v.field("bullet", bullet);
}

void Rigidbody2D::onEnable()
{
    scene().physics().addBody(*this);
}

void Rigidbody2D::onDisable()
{
    if (physics_)
        physics_->removeBody(*this);
}

void Rigidbody2D::onDestroy()
{
    if (physics_)
        physics_->removeBody(*this);
}

void Rigidbody2D::setBodyType(BodyType type)
{
    bodyType = type;
    applyBodyType();
}

void Rigidbody2D::applyBodyType()
{
    if (!body_ || body_->GetWorld()->IsLocked())
        return; // the next step applies it
    b2BodyType wanted = physics::toBox2D(bodyType);
    // Without this return, applying Kinematic again would wipe the velocity that code gave the
    // body.
    if (body_->GetType() == wanted)
        return;
    body_->SetType(wanted);
    appliedMass_ = -1; // Box2D recomputed the mass; the next step derives it again
    if (wanted == b2_dynamicBody && body_->GetMass() <= 0) {
        // No collider area to carry the mass yet: an impulse given right now still needs one.
        b2MassData pointMass;
        pointMass.mass = mass > 0 ? mass : 1;
        pointMass.center.SetZero();
        pointMass.I = 0;
        body_->SetMassData(&pointMass);
    }
    // Box2D clears the velocities itself only for static bodies; a kinematic one would drift on
    // with the speed it had.
    if (wanted != b2_dynamicBody) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
    body_->SetAwake(true);
}

Vec2 Rigidbody2D::velocity() const
{
    return body_ ? toPixels(body_->GetLinearVelocity()) : Vec2{};
}

void Rigidbody2D::setVelocity(Vec2 velocity)
{
    if (body_)
        body_->SetLinearVelocity(toMeters(velocity));
}

float Rigidbody2D::angularVelocity() const
{
    return body_ ? physics::toDegrees(body_->GetAngularVelocity()) : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond)
{
    if (body_)
        body_->SetAngularVelocity(physics::toRadians(degreesPerSecond));
}

void Rigidbody2D::addForce(Vec2 force, ForceMode mode)
{
    if (!body_)
        return;
    // An impulse changes the velocity at once: 200 kg px/s on a 2 kg body adds 100 px/s. A force
    // acts over the next step. Box2D ignores both on bodies that are not dynamic.
    if (mode == ForceMode::Impulse)
        body_->ApplyLinearImpulseToCenter(toMeters(force), true);
    else
        body_->ApplyForceToCenter(toMeters(force), true);
}

void Rigidbody2D::syncFromElement()
{
    if (!body_ || body_->GetWorld()->IsLocked())
        return;
    Vec2 position = element().worldPosition();
    float rotation = element().worldRotation();
    body_->SetTransform(toMeters(position), physics::toRadians(rotation));
    body_->SetAwake(true);
    // Recording the pose marks this move as done, so it is not taken for a new move by code.
    syncedPosition_ = position;
    syncedRotation_ = rotation;
}

} // namespace engine
