#pragma once
// What a Physics2D keeps behind its interface: the Box2D world, the registered bodies and colliders,
// and the static holder bodies of colliders with no Rigidbody2D above them. It keeps fixtures in step
// with the components (which body a collider hangs on, its outline, the derived densities) and puts
// bodies where code moved their elements. Private to engine/physics.

#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/ContactBuffer.h"
#include "engine/physics/detail/PhysicsUnits.h"
#include "engine/physics/detail/TriggerPairs.h"

#include <box2d/b2_world.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Collider2D;
class Element;
class Rigidbody2D;
class Scene;
}

namespace engine::physics {

[[nodiscard]] Pose worldPose(const Element& element);

struct ColliderEntry {
    ColliderKey key = 0;
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;          // the body its fixture hangs on; null until attached
    Rigidbody2D* owner = nullptr;    // the Rigidbody2D of that body, or null for a holder
    const Element* holderElement = nullptr; // the element whose holder carries it
    ColliderShape shape;             // as last built (also when invalid, so it warns once)
    bool trigger = false;
    bool warned = false;
    // What the last reconcile worked from. While all of it holds (nothing moved the collider or its
    // body's element, no body came or went, its outline fields are the same), reconcile would come
    // to the same fixture, so it only passes the friction and bounciness on.
    struct Inputs {
        bool known = false;
        std::uint64_t bodies = 0;       // WorldState::bodiesChanged
        std::uint64_t elementStamp = 0; // the collider's element
        const Element* frame = nullptr; // the body's element (or the collider's own)
        std::uint64_t frameStamp = 0;
        Vec2 ownScale{}; // the world scale of the collider's element
        bool trigger = false;
        std::vector<float> outline;     // Collider2D::outlineInputs
    } inputs;
    std::uint64_t fixtureBuild = 0; // counts the fixtures made: which one it has (0: none yet)
    // Its fixture and where that stood at the last trigger pass: two colliders that both stand so
    // overlap as they did then, so the pass need not test them again.
    std::uint64_t seenBuild = 0;
    b2Transform seenTransform;
};

// A static body carrying the colliders of one element that has no Rigidbody2D above it.
struct Holder {
    const Element* element = nullptr;
    b2Body* body = nullptr;
    int users = 0;
    Pose pose;
};

struct WorldState {
    explicit WorldState(Scene& scene);
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // The nearest registered body on `element` or above it.
    [[nodiscard]] Rigidbody2D* ownerOf(const Element& element) const;
    [[nodiscard]] ColliderEntry* registered(ColliderKey key);
    ColliderEntry& addEntry(Collider2D& collider);
    void eraseEntry(ColliderKey key);

    // Hangs every collider on the body it belongs to, with its current outline.
    void reconcileAll();
    void reconcile(ColliderEntry& entry);
    void detach(ColliderEntry& entry);
    void markMass(Rigidbody2D& body);
    // Densities from each pending body's mass and the area of its fixtures.
    void applyMass();
    // Body type, damping, gravity scale and the like, as the components hold them now.
    void applyBodySettings();
    // Bodies and holders whose elements moved (code, a parent, a reparenting) follow them: dynamic
    // bodies and holders jump there; kinematic bodies get the velocity that takes them there in the
    // coming step of `seconds`, so what rests on them or stands in their way is carried and pushed.
    void moveBodiesToElements(float seconds);
    // After the step: kinematic bodies driven by moveBodiesToElements stand exactly at their
    // element's pose and get back the velocity code gave them.
    void finishDrivenBodies();
    // Whether the body was driven to its element in this step (its element already stands there).
    [[nodiscard]] bool driven(const Rigidbody2D& body) const;
    // The pairs overlapping a trigger now, in pair order, each once (good until the next call).
    [[nodiscard]] const std::vector<ColliderPair>& findTriggerOverlaps();

    void destroyBody(b2Body* body);
    void destroyDeferred();
    void warn(const std::string& text) const;

    Scene& scene;
    ContactBuffer contacts; // declared before the world, which points at it
    b2World world;
    std::map<ColliderKey, ColliderEntry> colliders; // by key: stable and deterministic order
    ColliderKey nextKey = 1;
    std::vector<Rigidbody2D*> bodies;               // registration order
    std::unordered_map<const Element*, Rigidbody2D*> bodyOfElement;
    std::vector<std::unique_ptr<Holder>> holders;   // creation order
    std::vector<Rigidbody2D*> massPending;
    TriggerPairs triggers;
    std::uint64_t bodiesChanged = 0; // counts bodies added and removed: colliders may have new owners
    std::uint64_t fixtureBuilds = 0; // counts the fixtures made (ColliderEntry::fixtureBuild)

private:
    Holder& acquireHolder(const Element& element);
    void releaseHolder(const Element* element);
    void destroyFixture(b2Body* body, b2Fixture* fixture);
    void wakeTouching(b2Body& body);
    // Whether entry's inputs still hold; `outline` then holds the collider's outline inputs now.
    [[nodiscard]] bool unchanged(const ColliderEntry& entry, std::vector<float>& outline) const;
    void rebuild(ColliderEntry& entry);
    std::vector<float> outlineNow_; // reused by reconcile
    std::vector<b2Fixture*> found_; // reused by the queries of the trigger pass
    std::vector<ColliderPair> overlaps_; // what the trigger pass found

    // A kinematic body moving to its element's pose during this step, with the velocity code gave it.
    struct DrivenBody {
        Rigidbody2D* body;
        Pose target;
        b2Vec2 ownVelocity;
        float ownAngularVelocity;
    };
    std::vector<DrivenBody> driven_;
    // Destruction asked for while the world is locked waits for the end of the step.
    std::vector<std::pair<b2Body*, b2Fixture*>> deferredFixtures_;
    std::vector<b2Body*> deferredBodies_;
};

} // namespace engine::physics
