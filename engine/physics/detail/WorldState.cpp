/*
 * Keeps a Box2D world in step with the scene's elements, bodies and colliders. reconcileAll hangs
 * colliders on bodies: reconcile skips an entry whose inputs still hold, otherwise rebuild may
 * make a new fixture and queue its body in massPending, which applyMass empties.
 * moveBodiesToElements goes before a step and finishDrivenBodies after it, sharing driven_.
 * findTriggerOverlaps works from the transforms the fixtures have when it is called. Destruction
 * asked for during a step is queued until destroyDeferred runs on the unlocked world.
 */
#include "engine/physics/detail/WorldState.h"

#include "engine/Element.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::physics {

namespace {

// Floor used by applyMass, so a component mass of zero or less still gives a dynamic body a
// positive mass.
constexpr float kMinimumMass = 1e-4f;
const Vec2 kDefaultGravity{0, -981};

// Collects the fixtures whose broad-phase box overlaps a query box.
class FixtureQuery final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        found.push_back(fixture);
        // Returning true keeps the query going; false would end it at the first hit.
        return true;
    }
    std::vector<b2Fixture*> found;
};

// The turn of at most half a circle either way that ends at the same angle.
float shortestTurn(float radians)
{
    // remainder rounds to the nearest whole turn: from 350 to 10 degrees the difference is -340,
    // and the result is +20.
    return std::remainder(radians, 2 * b2_pi);
}

void place(b2Body& body, const Pose& pose)
{
    // SetTransform is a jump: velocities stay as they were, and Box2D does not allow it during a
    // step.
    body.SetTransform(toMeters(pose.position), toRadians(pose.rotation));
}

} // namespace

Pose worldPose(const Element& element)
{
    return {element.worldPosition(), element.worldRotation()};
}

WorldState::WorldState(Scene& owner)
    : scene(owner)
    , world(toMeters(kDefaultGravity))
{
    world.SetContactListener(&contacts);
    world.SetContactFilter(&contacts);
}

// Climbs from the element itself through its parents and stops at the first hit, so a body nested
// under another takes the colliders below it.
Rigidbody2D* WorldState::ownerOf(const Element& element) const
{
    for (const Element* at = &element; at; at = at->parent()) {
        auto it = bodyOfElement.find(at);
        if (it != bodyOfElement.end())
            return it->second;
    }
    return nullptr;
}

ColliderEntry* WorldState::registered(ColliderKey key)
{
    auto it = colliders.find(key);
    return it == colliders.end() ? nullptr : &it->second;
}

ColliderEntry& WorldState::addEntry(Collider2D& collider)
{
    // Keys count up and are not handed out twice, so a key left in a fixture or a pair cannot come
    // to mean another collider. Map nodes stay put, so the returned reference survives later
    // additions.
    ColliderKey key = nextKey++;
    ColliderEntry& entry = colliders[key];
    entry.key = key;
    entry.collider = &collider;
    return entry;
}

void WorldState::eraseEntry(ColliderKey key)
{
    // Drops only the record. The fixture, the holder's count and the owner's mass are settled by
    // detach, which needs the entry and so has to come first.
    colliders.erase(key);
}

void WorldState::reconcileAll()
{
    for (auto& [key, entry] : colliders)
        reconcile(entry);
    // Once after all entries, so a body with several changed colliders has its mass worked out a
    // single time.
    applyMass();
}

bool WorldState::unchanged(const ColliderEntry& entry, std::vector<float>& outline) const
{
    const ColliderEntry::Inputs& last = entry.inputs;
    const Collider2D& collider = *entry.collider;
    outline.clear();
    // Filled before any return, because reconcile stores this outline after a rebuild.
    collider.outlineInputs(outline);
    // The frame is read only while no body came or went, so it is still alive.
    if (!last.known || !entry.body || last.bodies != bodiesChanged || last.trigger != collider.isTrigger ||
        last.outline != outline)
        return false;
    const Element& element = collider.element();
    // Equal stamps mean neither element moved. Failing that, the scale is compared on its own
    // below, since a frame's pose holds only position and rotation and a resized collider needs a
    // new outline.
    if (last.elementStamp == element.worldStamp() && last.frameStamp == last.frame->worldStamp())
        return true;
    // The collider's element is its body's (or its holder's): moved or turned as a whole (a piece on a
    // turning wheel), its outline in that frame stays, unless it was put under another body.
    return last.frame == &element && last.ownScale == element.worldScale() && ownerOf(element) == entry.owner;
}

void WorldState::reconcile(ColliderEntry& entry)
{
    Collider2D& collider = *entry.collider;
    if (unchanged(entry, outlineNow_)) {
        // Friction and bounciness are not among the compared inputs, so they are passed on here.
        // The fixture is null when the outline was invalid.
        if (collider.fixture_) {
            collider.fixture_->SetFriction(collider.friction);
            collider.fixture_->SetRestitution(collider.bounciness);
        }
        return;
    }
    rebuild(entry);
    // Recorded after rebuild, which settles entry.owner. An invalid shape is recorded too, so it
    // is not built again until an input changes.
    ColliderEntry::Inputs& inputs = entry.inputs;
    inputs.known = true;
    inputs.bodies = bodiesChanged;
    inputs.elementStamp = collider.element().worldStamp();
    inputs.frame = entry.owner ? &entry.owner->element() : &collider.element();
    inputs.frameStamp = inputs.frame->worldStamp();
    inputs.ownScale = collider.element().worldScale();
    inputs.trigger = collider.isTrigger;
    // Swapping hands the entry's old storage back to outlineNow_ for the next collider.
    inputs.outline.swap(outlineNow_);
}

void WorldState::rebuild(ColliderEntry& entry)
{
    Collider2D& collider = *entry.collider;
    const Element& element = collider.element();
    Rigidbody2D* owner = ownerOf(element);
    const Element& frame = owner ? owner->element() : element;
    ColliderShape shape = ColliderShape::build(collider, worldPose(frame));

    // Two entries without an owner both have a null one, so the holder's element has to tell their
    // bodies apart.
    bool sameBody = entry.body && entry.owner == owner && (owner || entry.holderElement == &element);
    // Reached, for example, when an unrelated body was added. Keeping the fixture keeps its
    // contacts, which Box2D would end along with it.
    if (sameBody && entry.trigger == collider.isTrigger && entry.shape.sameOutline(shape)) {
        if (collider.fixture_) {
            collider.fixture_->SetFriction(collider.friction);
            collider.fixture_->SetRestitution(collider.bounciness);
        }
        return;
    }

    // Take the new holder before letting go of the old one: they may be the same.
    b2Body* target = owner ? owner->body_ : acquireHolder(element).body;
    // For a lone collider whose isTrigger flips, acquireHolder raises users from 1 to 2 and detach
    // lowers it to 1. The other way round it would reach 0 and the body would be destroyed. The
    // entry's fields are set afterwards because detach clears them.
    detach(entry);
    entry.body = target;
    entry.owner = owner;
    entry.holderElement = owner ? nullptr : &element;
    entry.trigger = collider.isTrigger;
    entry.shape = std::move(shape);
    // The entry stays attached to its body without a fixture, and the warned flag stays set, so it
    // warns only once even if the outline changes.
    if (!entry.shape.valid()) {
        if (!entry.warned)
            warn(std::string(collider.typeName()) + " on \"" + element.path() + "\" takes no part in physics: "
                 + entry.shape.problem() + ".");
        entry.warned = true;
        return;
    }
    b2FixtureDef definition;
    // CreateFixture clones the shape, so entry.shape can be replaced later without touching a live
    // fixture.
    definition.shape = &entry.shape.shape();
    definition.friction = collider.friction;
    definition.restitution = collider.bounciness;
    definition.isSensor = collider.isTrigger;
    definition.density = 0; // derived from the body's mass in applyMass
    // A key rather than a pointer: findTriggerOverlaps looks it up and gets null if the entry is
    // gone.
    definition.userData.pointer = static_cast<uintptr_t>(entry.key);
    collider.fixture_ = target->CreateFixture(&definition);
    entry.fixtureBuild = ++fixtureBuilds;
    // The new fixture has density 0 and changes the area the mass is spread over. Holders are
    // static and need no mass.
    if (owner)
        markMass(*owner);
}

// The order matters: the fixture goes while its body still exists, since releaseHolder may destroy
// that body. On an entry that was never attached this does nothing.
void WorldState::detach(ColliderEntry& entry)
{
    Collider2D& collider = *entry.collider;
    if (collider.fixture_) {
        destroyFixture(entry.body, collider.fixture_);
        collider.fixture_ = nullptr;
    }
    if (entry.owner)
        markMass(*entry.owner);
    if (entry.holderElement)
        releaseHolder(entry.holderElement);
    entry.body = nullptr;
    entry.owner = nullptr;
    entry.holderElement = nullptr;
}

void WorldState::markMass(Rigidbody2D& body)
{
    if (std::find(massPending.begin(), massPending.end(), &body) == massPending.end())
        massPending.push_back(&body);
}

// Spreads the mass evenly by area: a mass of 3 over fixtures of 1 and 0.5 square meters gives
// density 2, hence 2 and 1. Sensors count towards the area as well.
void WorldState::applyMass()
{
    for (Rigidbody2D* component : massPending) {
        b2Body* body = component->body_;
        if (!body)
            continue;
        float mass = std::max(component->mass, kMinimumMass);
        float area = 0;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2MassData unitMass;
            // At density 1 the computed mass equals the area.
            fixture->GetShape()->ComputeMass(&unitMass, 1);
            area += unitMass.mass;
        }
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
            fixture->SetDensity(area > 0 ? mass / area : 0);
        // SetDensity alone leaves the body's mass as it was; this call sums the fixtures again.
        body->ResetMassData();
        if (area <= 0 && body->GetType() == b2_dynamicBody) {
            // Box2D leaves a body without area massless, and gravity acts through the mass: give it
            // its mass at its origin.
            b2MassData pointMass;
            pointMass.mass = mass;
            pointMass.center.SetZero();
            // Without inertia the body falls and can be pushed, but torque does not turn it.
            pointMass.I = 0;
            body->SetMassData(&pointMass);
        }
        // Stores the raw value, not the clamped one: with a mass of 0, storing 0.0001 would make
        // applyBodySettings see a change on each call.
        component->appliedMass_ = component->mass;
    }
    massPending.clear();
}

void WorldState::applyBodySettings()
{
    for (Rigidbody2D* component : bodies) {
        b2Body* body = component->body_;
        component->applyBodyType();
        body->SetGravityScale(component->gravityScale);
        body->SetLinearDamping(component->linearDamping);
        body->SetAngularDamping(component->angularDamping);
        // Box2D recomputes the mass when the rotation lock changes; derive ours again after it.
        bool lockChanged = body->IsFixedRotation() != component->freezeRotation;
        body->SetFixedRotation(component->freezeRotation);
        body->SetBullet(component->bullet);
        // For a body without area, Box2D's own recomputation would also lose the point mass that
        // applyMass gave it.
        if (lockChanged || component->mass != component->appliedMass_)
            markMass(*component);
    }
    applyMass();
}

void WorldState::moveBodiesToElements(float seconds)
{
    driven_.clear();
    for (Rigidbody2D* component : bodies) {
        Element& element = component->element();
        Pose now = worldPose(element);
        // The synced pose is where element and body last agreed, so a difference means the element
        // was moved since.
        if (now == Pose{component->syncedPosition_, component->syncedRotation_})
            continue;
        b2Body& body = *component->body_;
        if (body.GetType() == b2_kinematicBody) {
            // Saves the velocities before the next lines overwrite them.
            driven_.push_back({component, now, body.GetLinearVelocity(), body.GetAngularVelocity()});
            b2Vec2 shift = toMeters(now.position) - body.GetPosition();
            // A shift of 0.5 meters in a step of 0.02 seconds gives 25 meters per second. The step
            // length must be above zero.
            body.SetLinearVelocity((1 / seconds) * shift);
            body.SetAngularVelocity(shortestTurn(toRadians(now.rotation) - body.GetAngle()) / seconds);
        } else {
            place(body, now);
        }
        body.SetAwake(true);
        // Box2D does not wake sleepers when a static body is moved under them, so they would hang
        // in the air.
        if (body.GetType() != b2_dynamicBody)
            wakeTouching(body);
        // Noted already, though a kinematic body arrives only with the step; the next call then
        // sees a move only if the pose changes again.
        component->syncedPosition_ = now.position;
        component->syncedRotation_ = now.rotation;
    }
    for (auto& holder : holders) {
        Pose now = worldPose(*holder->element);
        if (now == holder->pose)
            continue;
        place(*holder->body, now);
        wakeTouching(*holder->body);
        holder->pose = now;
    }
}

void WorldState::finishDrivenBodies()
{
    // Box2D caps a step's travel and leaves float rounding in it: the element's pose is the truth.
    for (const DrivenBody& driven : driven_) {
        b2Body* body = driven.body->body_;
        // The body may have been removed or changed its type during the step; then there is
        // nothing to put back.
        if (!body || body->GetType() != b2_kinematicBody)
            continue;
        place(*body, driven.target);
        // Without this the body would coast on at the driving velocity in the next step.
        body->SetLinearVelocity(driven.ownVelocity);
        body->SetAngularVelocity(driven.ownAngularVelocity);
    }
}

bool WorldState::driven(const Rigidbody2D& body) const
{
    return std::any_of(driven_.begin(), driven_.end(), [&](const DrivenBody& entry) { return entry.body == &body; });
}

const std::vector<ColliderPair>& WorldState::findTriggerOverlaps()
{
    // The same fixture at the same transform as at the last pass (bit for bit): the overlap test
    // depends on nothing else, so a pair of two such keeps its last answer.
    auto standsAsBefore = [](const ColliderEntry& entry, const b2Fixture& fixture) {
        const b2Transform& now = fixture.GetBody()->GetTransform();
        // The build number catches a new fixture at an unchanged transform. A mismatch in the
        // bytes costs no more than a fresh test.
        return entry.seenBuild != 0 && entry.seenBuild == entry.fixtureBuild &&
               std::memcmp(&now, &entry.seenTransform, sizeof now) == 0;
    };
    std::vector<ColliderPair>& overlapping = overlaps_;
    overlapping.clear();
    for (auto& [key, entry] : colliders) {
        b2Fixture* trigger = entry.collider->fixture_;
        if (!trigger || !entry.trigger)
            continue;
        b2Body* body = trigger->GetBody();
        bool triggerStands = standsAsBefore(entry, *trigger);
        FixtureQuery query;
        // Borrows found_'s storage for the query and gives it back below, sparing an allocation
        // per trigger.
        query.found.swap(found_);
        query.found.clear();
        world.QueryAABB(&query, trigger->GetAABB(0));
        for (b2Fixture* other : query.found) {
            // Leaves out the trigger itself and the other colliders of its body.
            if (other->GetBody() == body)
                continue;
            ColliderKey otherKey = other->GetUserData().pointer;
            ColliderPair pair = ColliderPair::of(key, otherKey);
            const ColliderEntry* otherEntry = registered(otherKey);
            if (!otherEntry)
                continue;
            // The box query gives only candidates, so shapes are tested exactly. The shortcut
            // relies on triggers still holding the answers of the last pass.
            bool overlaps = triggerStands && standsAsBefore(*otherEntry, *other)
                                ? triggers.contains(pair)
                                : b2TestOverlap(trigger->GetShape(), 0, other->GetShape(), 0, body->GetTransform(),
                                                other->GetBody()->GetTransform());
            if (overlaps)
                overlapping.push_back(pair);
        }
        found_.swap(query.found);
    }
    // A separate loop, run after all tests: if a moved collider were recorded during the loop
    // above, a later trigger would take it as standing and keep an outdated answer.
    for (auto& [key, entry] : colliders) {
        const b2Fixture* fixture = entry.collider->fixture_;
        entry.seenBuild = fixture ? entry.fixtureBuild : 0;
        if (fixture)
            entry.seenTransform = fixture->GetBody()->GetTransform();
    }
    // Two triggers find their pair from both sides.
    std::sort(overlapping.begin(), overlapping.end());
    overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());
    return overlapping;
}

// Colliders on one element share a static body, counted in users; a call here is paired with one
// to releaseHolder. Holders are heap-allocated, so the reference survives growth of the vector.
Holder& WorldState::acquireHolder(const Element& element)
{
    for (auto& holder : holders) {
        if (holder->element == &element) {
            ++holder->users;
            return *holder;
        }
    }
    auto holder = std::make_unique<Holder>();
    holder->element = &element;
    holder->users = 1;
    holder->pose = worldPose(element);
    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position = toMeters(holder->pose.position);
    definition.angle = toRadians(holder->pose.rotation);
    holder->body = world.CreateBody(&definition);
    holders.push_back(std::move(holder));
    return *holders.back();
}

void WorldState::releaseHolder(const Element* element)
{
    auto it = std::find_if(holders.begin(), holders.end(),
                           [&](const std::unique_ptr<Holder>& holder) { return holder->element == element; });
    // The count is lowered only when a holder was found, and the body goes with its last user.
    if (it == holders.end() || --(*it)->users > 0)
        return;
    destroyBody((*it)->body);
    holders.erase(it);
}

void WorldState::destroyFixture(b2Body* body, b2Fixture* fixture)
{
    if (world.IsLocked())
        deferredFixtures_.emplace_back(body, fixture);
    else
        body->DestroyFixture(fixture);
}

void WorldState::destroyBody(b2Body* body)
{
    if (!body)
        return;
    if (world.IsLocked())
        deferredBodies_.push_back(body);
    else
        world.DestroyBody(body);
}

void WorldState::destroyDeferred()
{
    for (auto [body, fixture] : deferredFixtures_) {
        // DestroyBody takes the fixtures along, so those of a waiting body are skipped. Fixtures
        // go first, while the body pointers are still valid.
        if (std::find(deferredBodies_.begin(), deferredBodies_.end(), body) == deferredBodies_.end())
            body->DestroyFixture(fixture);
    }
    deferredFixtures_.clear();
    for (b2Body* body : deferredBodies_)
        world.DestroyBody(body);
    deferredBodies_.clear();
}

// Goes by boxes, not contacts, so it may also wake a body that is merely near.
void WorldState::wakeTouching(b2Body& body)
{
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        FixtureQuery query;
        world.QueryAABB(&query, fixture->GetAABB(0));
        for (b2Fixture* other : query.found) {
            if (other->GetBody()->GetType() == b2_dynamicBody)
                other->GetBody()->SetAwake(true);
        }
    }
}

void WorldState::warn(const std::string& text) const
{
    scene.runtime().log().warning(text);
}

} // namespace engine::physics
