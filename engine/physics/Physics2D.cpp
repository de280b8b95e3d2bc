/*
 * Joins a scene's Rigidbody2D and Collider2D components to a Box2D world and advances it. The add
 * and remove calls keep the state's records and the components' own pointers in step, and a null
 * physics_ marks a component as not registered. A step first brings settings, colliders and
 * element poses into the world, then runs it, writes the poses of moved bodies back to their
 * elements and delivers contacts last. Elements are in pixels and degrees, the world in metres and
 * radians, so values are converted on each crossing.
 */
#include "engine/physics/Physics2D.h"

#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/BoxAccess.h"
#include "engine/physics/detail/ContactDelivery.h"
#include "engine/physics/detail/PhysicsUnits.h"
#include "engine/physics/detail/WorldState.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

using physics::ColliderKey;
using physics::ColliderPair;
using physics::Pose;
using physics::toMeters;
using physics::toPixels;

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

// Counts the parents above an element: a root gives 0 and its child 1.
std::size_t depthOf(const Element& element)
{
    std::size_t depth = 0;
    for (const Element* parent = element.parent(); parent; parent = parent->parent())
        ++depth;
    return depth;
}

// A non-static body's place before the step, to tell the bodies the step moved.
struct PlaceBeforeStep {
    Rigidbody2D* body;
    b2Vec2 position;
    float angle;
};

// A body the step moved, with the depth of its element in the tree.
struct Moved {
    Rigidbody2D* body;
    bool turned;
    std::size_t depth;
};

} // namespace

struct Physics2D::State : physics::WorldState {
    using WorldState::WorldState;
    // Kept from step to step, so a step allocates nothing for them.
    std::vector<PlaceBeforeStep> before;
    std::vector<Moved> moved;
};

Physics2D::Physics2D(Scene& scene)
    : state_(std::make_unique<State>(scene))
{
}

Physics2D::~Physics2D()
{
    // The world goes with the state; leave no component pointing into it.
    for (auto& [key, entry] : state_->colliders) {
        // With these cleared, a component that outlives the world finds physics_ null and doesn't
        // call into it from its later callbacks or destructor.
        entry.collider->fixture_ = nullptr;
        entry.collider->physics_ = nullptr;
        entry.collider->physicsId_ = 0;
    }
    for (Rigidbody2D* body : state_->bodies) {
        body->body_ = nullptr;
        body->physics_ = nullptr;
    }
}

void Physics2D::setGravity(Vec2 gravity)
{
    state_->world.SetGravity(toMeters(gravity));
}

Vec2 Physics2D::gravity() const
{
    return toPixels(state_->world.GetGravity());
}

// Defined here, where State is complete.
b2World& physics::BoxAccess::world(Physics2D& physics)
{
    return physics.state_->world;
}

// Refusals leave physics_ null, so the component stays unregistered and removeBody ignores it
// later.
void Physics2D::addBody(Rigidbody2D& body)
{
    State& state = *state_;
    if (body.physics_)
        return;
    Element& element = body.element();
    if (state.bodyOfElement.contains(&element)) {
        state.warn("\"" + element.path() + "\" has two Rigidbody2D components; only the first one moves it.");
        return;
    }
    // Box2D does not allow bodies to be created while it is stepping.
    if (state.world.IsLocked()) {
        state.warn("A Rigidbody2D on \"" + element.path() + "\" was enabled inside the physics step; "
                   "enable it from a component callback instead.");
        return;
    }
    Pose pose = physics::worldPose(element);
    b2BodyDef definition;
    definition.type = physics::toBox2D(body.bodyType);
    definition.position = toMeters(pose.position);
    definition.angle = physics::toRadians(pose.rotation);
    definition.gravityScale = body.gravityScale;
    definition.linearDamping = body.linearDamping;
    definition.angularDamping = body.angularDamping;
    definition.fixedRotation = body.freezeRotation;
    definition.bullet = body.bullet;
    body.body_ = state.world.CreateBody(&definition);
    body.physics_ = this;
    // Records the pose the element and the new body agree on at the start; step renews it for the
    // bodies it moves.
    body.syncedPosition_ = pose.position;
    body.syncedRotation_ = pose.rotation;
    body.appliedMass_ = -1;
    state.bodies.push_back(&body);
    state.bodyOfElement[&element] = &body;
    ++state.bodiesChanged;
    state.markMass(body);
    // Colliders already on this element or below it move over to the new body at once, so an impulse
    // given right after instantiating acts on the full mass.
    state.reconcileAll();
}

// Colliders are detached before the body is destroyed, because Box2D destroys a body's fixtures
// along with it and their fixture_ pointers would be left dangling. The entries themselves stay
// registered.
void Physics2D::removeBody(Rigidbody2D& body)
{
    State& state = *state_;
    if (body.physics_ != this)
        return;
    // Its colliders fall back to the next body up or to a static holder at the next reconcile; until
    // then they have no fixture.
    for (auto& [key, entry] : state.colliders) {
        if (entry.owner == &body)
            state.detach(entry);
    }
    std::erase(state.massPending, &body);
    std::erase(state.bodies, &body);
    ++state.bodiesChanged;
    auto it = state.bodyOfElement.find(&body.element());
    // Erases the element's record only if it names this body.
    if (it != state.bodyOfElement.end() && it->second == &body)
        state.bodyOfElement.erase(it);
    state.destroyBody(body.body_);
    body.body_ = nullptr;
    body.physics_ = nullptr;
}

// Registers the collider and builds its place in the world at once rather than at the next step. A
// second call while registered does nothing.
void Physics2D::addCollider(Collider2D& collider)
{
    State& state = *state_;
    if (collider.physics_)
        return;
    physics::ColliderEntry& entry = state.addEntry(collider);
    collider.physicsId_ = entry.key;
    collider.physics_ = this;
    state.reconcile(entry);
    state.applyMass();
}

void Physics2D::removeCollider(Collider2D& collider, Removal removal)
{
    State& state = *state_;
    if (collider.physics_ != this)
        return;
    // Key and owner element are read first, since the steps below clear physicsId_ and erase the
    // entry they come from.
    ColliderKey key = collider.physicsId_;
    Element* ownerElement = nullptr;
    if (physics::ColliderEntry* entry = state.registered(key)) {
        if (removal != Removal::Silent && entry->owner)
            ownerElement = &entry->owner->element();
        state.detach(*entry);
        state.eraseEntry(key);
    }
    collider.physicsId_ = 0;
    collider.physics_ = nullptr;
    state.applyMass();

    // Overlaps are forgotten even for a silent removal, so the next step can't report an exit
    // naming a collider that is gone.
    std::vector<ColliderPair> gone = state.triggers.forget(key);
    if (removal == Removal::Silent || gone.empty())
        return;
    // The collider's own side hears the exits only when it was merely disabled and its element
    // isn't on its way out. Delivery comes after unregistering, so a callback that removes this
    // collider again returns at the first check.
    bool tellOwnSide = removal == Removal::Disabled && !collider.element().destroyPending();
    physics::ContactDelivery delivery(state);
    delivery.exitsOfRemoved(collider, ownerElement, key, gone, tellOwnSide);
}

// Advances the world by one fixed step. The order matters: Box2D must see current colliders and
// poses before it runs, and elements must have their new places before any callback reads them.
void Physics2D::step(float seconds)
{
    State& state = *state_;
    // Written as a negation so that NaN is refused along with zero and negative times. The lock
    // test stops a call made from inside a running step.
    if (!(seconds > 0) || state.world.IsLocked())
        return;
    state.applyBodySettings();
    state.reconcileAll();
    state.moveBodiesToElements(seconds);

    std::vector<PlaceBeforeStep>& before = state.before;
    before.clear();
    for (Rigidbody2D* body : state.bodies) {
        // Static bodies are left out, as the world's step never moves them.
        if (body->body_->GetType() != b2_staticBody)
            before.push_back({body, body->body_->GetPosition(), body->body_->GetAngle()});
    }
    state.world.Step(seconds, kVelocityIterations, kPositionIterations);
    // Destruction put off while the world was locked can happen now, before anything below looks
    // at the bodies.
    state.destroyDeferred();
    state.finishDrivenBodies();

    // Bodies the step moved write their pose to their elements, parents before children so a child's
    // world pose is set against its parent's new one.
    std::vector<Moved>& moved = state.moved;
    moved.clear();
    for (const PlaceBeforeStep& place : before) {
        b2Body* body = place.body->body_;
        // A body may have gone since its place was noted, and a driven one takes its pose from
        // elsewhere, so neither is written back.
        if (!body || state.driven(*place.body))
            continue;
        // An exact comparison is enough: a body at rest keeps the very same numbers, so its
        // element isn't touched.
        bool shifted = body->GetPosition() != place.position;
        bool turned = body->GetAngle() != place.angle;
        if (shifted || turned)
            moved.push_back({place.body, turned, depthOf(place.body->element())});
    }
    std::stable_sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) { return a.depth < b.depth; });
    for (const Moved& entry : moved) {
        Element& element = entry.body->element();
        element.setWorldPosition(toPixels(entry.body->body_->GetPosition()));
        if (entry.turned)
            element.setWorldRotation(physics::toDegrees(entry.body->body_->GetAngle()));
    }
    for (const Moved& entry : moved) {
        Element& element = entry.body->element();
        // The pose is read back from the element rather than converted from the body, so the
        // synced values match what worldPose returns, rounding included.
        Pose pose = physics::worldPose(element);
        entry.body->syncedPosition_ = pose.position;
        entry.body->syncedRotation_ = pose.rotation;
    }

    // Contacts and trigger changes are gathered into locals before any callback runs, so what
    // callbacks do to the world can't alter the lists being delivered.
    std::vector<physics::ContactBuffer::Begun> begun = state.contacts.take();
    physics::TriggerPairs::Changes changes = state.triggers.update(state.findTriggerOverlaps());
    physics::ContactDelivery delivery(state);
    delivery.afterStep(begun, changes);
}

} // namespace engine
