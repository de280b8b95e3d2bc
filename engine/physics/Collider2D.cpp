/*
 * Ties each collider's life to its registration with the scene's physics world. Enabling registers
 * it, and disabling, destroying or deleting it unregisters it, with a removal kind that settles
 * who hears the exits. A non-null physics_ means registered, so whichever of these calls comes
 * first does the work and the later ones do nothing.
 */
#include "engine/physics/Collider2D.h"

#include "engine/Element.h"
#include "engine/Scene.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/BoxAccess.h"

namespace engine {

Collider2D::~Collider2D()
{
    // Silent, because by now the derived collider is gone and no callback should be handed it.
    if (physics_)
        physics_->removeCollider(*this, Physics2D::Removal::Silent);
}

Rigidbody2D* Collider2D::attachedBody() const
{
    // Starts at the collider's own element and climbs. A Rigidbody2D without a live Box2D body is
    // passed over, so a body further up can still take the collider.
    for (Element* at = &element(); at; at = at->parent()) {
        if (auto* body = at->get<Rigidbody2D>(); body && physics::BoxAccess::body(*body))
            return body;
    }
    return nullptr;
}

void Collider2D::onEnable()
{
    scene().physics().addCollider(*this);
}

void Collider2D::onDisable()
{
    if (!physics_)
        return;
    // onDisable on a component that still reads active and enabled comes from a teardown: of an
    // element destroyed during play (the other sides hear the exits), or of the whole scene (nobody
    // hears anything; the components on both sides are going).
    Physics2D::Removal removal = Physics2D::Removal::Disabled;
    if (isActiveAndEnabled())
        removal = element().destroyPending() ? Physics2D::Removal::Destroyed : Physics2D::Removal::Silent;
    physics_->removeCollider(*this, removal);
}

void Collider2D::onDestroy()
{
    if (physics_)
        physics_->removeCollider(*this, Physics2D::Removal::Destroyed);
}

void Collider2D::collideFields(FieldVisitor& v)
{
    v.field("isTrigger", isTrigger);
    v.field("offset", offset);
    v.field("friction", friction);
    v.field("bounciness", bounciness);
}

// Overrides call this first and then append their own numbers, so the order is the same every time
// and two lists can be compared value by value.
void Collider2D::outlineInputs(std::vector<float>& inputs) const
{
    inputs.push_back(offset.x);
    inputs.push_back(offset.y);
}

void BoxCollider2D::outlineInputs(std::vector<float>& inputs) const
{
    Collider2D::outlineInputs(inputs);
    inputs.push_back(size.x);
    inputs.push_back(size.y);
}

void CircleCollider2D::outlineInputs(std::vector<float>& inputs) const
{
    Collider2D::outlineInputs(inputs);
    inputs.push_back(radius);
}

void PolygonCollider2D::outlineInputs(std::vector<float>& inputs) const
{
    Collider2D::outlineInputs(inputs);
    inputs.insert(inputs.end(), points.begin(), points.end());
}

void BoxCollider2D::fields(FieldVisitor& v)
{
    collideFields(v);
    v.field("size", size);
}

void CircleCollider2D::fields(FieldVisitor& v)
{
    collideFields(v);
    v.field("radius", radius);
}

void PolygonCollider2D::fields(FieldVisitor& v)
{
    collideFields(v);
    v.field("points", points);
}

} // namespace engine
