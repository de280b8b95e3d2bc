#pragma once
// Base class of everything attached to an element. The runtime calls the lifecycle hooks in this
// order: awake (once, when the element is first active in the hierarchy), onEnable (each time it
// becomes active and enabled), start (once, before its first update), then update every frame and
// fixedUpdate every fixed step, onDisable, and onDestroy. Physics contacts arrive after each fixed step.
// Components find each other by type through the scene: scene().find<Manager>().

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Element;
class Scene;
class Runtime;
class Collider2D;
struct Collision2D;

// Declares the class name a component is known by in scene data, the registry and the driver.
#define PILLOWICK_COMPONENT(Name)                                       \
public:                                                                 \
    static constexpr std::string_view kTypeName = #Name;                \
    std::string_view typeName() const override { return kTypeName; }

using RepeatingCallId = std::uint64_t;

// The kinds of component the frontend treats apart: it draws images, texts, input fields and
// particle effects, a button dims its element's image, and a subtree marked DrawnAsOne is drawn as
// one picture. Every other component is Other.
enum class ComponentKind : std::uint8_t { Other, Image, Text, InputField, ParticleEffect, Button, DrawnAsOne };

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] virtual std::string_view typeName() const = 0;
    // Which of the kinds the frontend treats apart this is: the drawing walk asks every component
    // of the scene each frame, and this answers without a type check.
    [[nodiscard]] virtual ComponentKind kind() const { return ComponentKind::Other; }
    virtual void fields(FieldVisitor&) { }
    virtual void operations(Operations&) { }

    [[nodiscard]] Element& element() const { return *element_; }
    [[nodiscard]] Scene& scene() const;     // the scene the element belongs to now
    [[nodiscard]] Runtime& runtime() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its element active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    [[nodiscard]] std::size_t runningRoutines() const;

    // Calls `call` after `delay` seconds of game time, then every `interval` seconds (interval <= 0:
    // once). Ends with the component.
    RepeatingCallId invokeRepeating(std::function<void()> call, float delay, float interval);
    void invoke(std::function<void()> call, float delay) { invokeRepeating(std::move(call), delay, 0); }
    void cancelInvoke(RepeatingCallId id);
    void cancelAllInvokes();

    [[nodiscard]] const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

    // Lifecycle hooks.
    virtual void awake() { }
    virtual void onEnable() { }
    virtual void start() { }
    // These two do nothing here; the first call of one tells the frame's walks that the class has
    // no such hook, so they pass over the component after that.
    virtual void update() { hasUpdate_ = false; }
    virtual void fixedUpdate() { hasFixedUpdate_ = false; }
    virtual void onDisable() { }
    virtual void onDestroy() { }
    virtual void onApplicationPause(bool /*paused*/) { }
    // The back key (Escape on the desktop), sent to every active component.
    virtual void onBackKey() { }

    // Physics contacts involving a collider on this element (or on a child collider of this element's
    // body), delivered on the main loop after each fixed step.
    virtual void onTriggerEnter(Collider2D& /*other*/) { }
    virtual void onTriggerStay(Collider2D& /*other*/) { }
    virtual void onTriggerExit(Collider2D& /*other*/) { }
    virtual void onCollisionEnter(const Collision2D& /*collision*/) { }

private:
    friend class Element;
    friend class Runtime;
    friend class Scheduler;
    friend class Scene;
    friend struct RuntimeWalk;
    friend class SceneLoader;
    // Sends awake / onEnable / onDisable as the element's activity and `enabled` now require.
    void refreshEnabled();
    // onDisable and onDestroy (once), then ends the routines and repeating calls.
    void notifyDestroy();
    void pruneFinishedRoutines();
    Element* element_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false; // onEnable sent and no onDisable since
    bool destroyNotified_ = false;
    bool hasUpdate_ = true;      // until the base update() runs
    bool hasFixedUpdate_ = true; // until the base fixedUpdate() runs
    std::vector<Routine> routines_;
    std::vector<RepeatingCallId> invokes_;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

} // namespace engine
