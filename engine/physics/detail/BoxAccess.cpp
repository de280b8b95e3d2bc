/*
 * Reads the components' private Box2D pointers as a friend, so their public interfaces need not
 * expose them.
 */
#include "engine/physics/detail/BoxAccess.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

b2Body* BoxAccess::body(const Rigidbody2D& body) { return body.body_; }

b2Fixture* BoxAccess::fixture(const Collider2D& collider) { return collider.fixture_; }

} // namespace engine::physics
