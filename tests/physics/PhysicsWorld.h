#pragma once
// A headless runtime for physics tests: an empty scene built in code, frames of 1/60 s, and a
// component that records the contacts it hears, with the fixed step each one came in.

#include "engine/Element.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/HeadlessRuntime.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Collision2D;
using engine::Element;
using engine::PolygonCollider2D;
using engine::Rigidbody2D;
using engine::Vec2;

// The registry starts empty: each test registers the component classes its scene data names.
class PhysicsWorld : public test_support::HeadlessRuntime {
public:
    // `scenes` holds the scene files loadSceneNow reads, for tests of scene data.
    explicit PhysicsWorld(std::filesystem::path scenes = {})
        : HeadlessRuntime({.sceneDirectory = std::move(scenes), .engineComponents = test_support::EngineComponents::NotRegistered})
    {
    }

    engine::Scene& scene() { return runtime().scene(); }
    engine::Element& add(const std::string& name, Vec2 position = {}, Element* parent = nullptr)
    {
        Element& element = (parent ? *parent : scene().root()).createChild(name);
        element.setLocalPosition(position);
        return element;
    }
    // Runs frames of 1/60 s until `steps` more fixed steps have run.
    void runSteps(std::uint64_t steps)
    {
        std::uint64_t until = fixedSteps() + steps;
        while (fixedSteps() < until)
            runtime().frame(1.0f / 60.0f);
    }
    [[nodiscard]] std::uint64_t fixedSteps() const { return runtime().clock().fixedStepCount; }
};

// Writes "<step> <what> <other element>" for each contact this element hears.
class ContactRecorder final : public engine::Component {
    PILLOWICK_COMPONENT(ContactRecorder)
public:
    explicit ContactRecorder(std::vector<std::string>& lines, bool withStep = true)
        : lines_(lines), withStep_(withStep) { }

    void onTriggerEnter(Collider2D& other) override
    {
        record("enter", other);
        if (onEnter)
            onEnter(other);
    }
    void onTriggerStay(Collider2D& other) override { record("stay", other); }
    void onTriggerExit(Collider2D& other) override { record("exit", other); }
    void onCollisionEnter(const Collision2D& collision) override
    {
        collisions.push_back(collision);
        record("collision", *collision.collider);
        if (onCollision)
            onCollision(collision);
    }

    std::vector<Collision2D> collisions;
    std::function<void(Collider2D&)> onEnter;
    std::function<void(const Collision2D&)> onCollision;

private:
    void record(const char* what, Collider2D& other)
    {
        std::string line = std::string(what) + " " + other.element().name();
        if (withStep_)
            line = std::to_string(runtime().clock().fixedStepCount) + " " + line;
        lines_.push_back(line);
    }
    std::vector<std::string>& lines_;
    bool withStep_;
};

// Runs `step` in every fixed update (after the physics step of that fixed step).
class FixedStepper final : public engine::Component {
    PILLOWICK_COMPONENT(FixedStepper)
public:
    explicit FixedStepper(std::function<void(std::uint64_t fixedStep)> step) : step_(std::move(step)) { }
    void fixedUpdate() override { step_(runtime().clock().fixedStepCount); }

private:
    std::function<void(std::uint64_t)> step_;
};

// Adds a component whose fields are set before it wakes, as scene data would set them.
template<class T, class Configure>
T& addConfigured(Element& element, Configure configure)
{
    auto component = std::make_unique<T>();
    configure(*component);
    return static_cast<T&>(element.addComponent(std::move(component)));
}

inline CircleCollider2D& addCircle(Element& element, float radius, bool trigger = false)
{
    return addConfigured<CircleCollider2D>(element, [&](CircleCollider2D& circle) {
        circle.radius = radius;
        circle.isTrigger = trigger;
    });
}

inline BoxCollider2D& addBox(Element& element, Vec2 size, bool trigger = false)
{
    return addConfigured<BoxCollider2D>(element, [&](BoxCollider2D& box) {
        box.size = size;
        box.isTrigger = trigger;
    });
}

inline Rigidbody2D& addBody(Element& element, Rigidbody2D::BodyType type, float gravityScale = 1)
{
    return addConfigured<Rigidbody2D>(element, [&](Rigidbody2D& body) {
        body.bodyType = type;
        body.gravityScale = gravityScale;
    });
}

} // namespace physics_test
