/*
 * Collects solid contacts as Box2D begins them and hands them over in one batch. It keeps collider
 * keys instead of fixture pointers, which could dangle by delivery time, and samples velocities
 * before the contact's own response alters them.
 */
#include "engine/physics/detail/ContactBuffer.h"

#include "engine/physics/detail/PhysicsUnits.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace engine::physics {

bool ContactBuffer::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (fixtureA->IsSensor() || fixtureB->IsSensor())
        return false;
    return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
}

void ContactBuffer::BeginContact(b2Contact* contact)
{
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    if (fixtureA->IsSensor() || fixtureB->IsSensor())
        return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    int32 points = contact->GetManifold()->pointCount;
    // A touching pair has one or two points; for two, as under a box landing flat, the middle is
    // reported: x at 1.0 and 2.0 gives 1.5.
    b2Vec2 point = manifold.points[0];
    if (points == 2)
        point = 0.5f * (manifold.points[0] + manifold.points[1]);

    Begun begun;
    begun.colliderA = fixtureA->GetUserData().pointer;
    begun.colliderB = fixtureB->GetUserData().pointer;
    begun.point = toPixels(point);
    begun.normal = {manifold.normal.x, manifold.normal.y};
    begun.velocityA = toPixels(fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(point));
    begun.velocityB = toPixels(fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(point));
    begun_.push_back(begun);
}

std::vector<ContactBuffer::Begun> ContactBuffer::take()
{
    std::vector<Begun> taken;
    // The swap empties the buffer, so no contact is handed out twice.
    taken.swap(begun_);
    return taken;
}

} // namespace engine::physics
