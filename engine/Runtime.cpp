#include "engine/Runtime.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneLoader.h"
#include "engine/Scheduler.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <exception>

namespace engine {

namespace {

// Logical screen: 720 x 1280, the scene's origin at its centre, y up.
constexpr float kScreenHalfWidth = 360;
constexpr float kScreenHalfHeight = 640;
// A stalled frame runs at most this many fixed steps; the rest of the backlog is dropped.
constexpr int kMaxFixedStepsPerFrame = 12;

Vec2 sceneFromScreen(Vec2 screen) { return {screen.x - kScreenHalfWidth, kScreenHalfHeight - screen.y}; }

// Game code must not throw through the main loop; a hook that does is logged and the loop goes on.
template<class Hook>
void guarded(Log& log, Component& component, const char* hookName, Hook&& hook)
{
    try {
        hook();
    } catch (const std::exception& error) {
        log.warning(std::string(component.typeName()) + "." + hookName + " failed: " + error.what());
    } catch (...) {
        log.warning(std::string(component.typeName()) + "." + hookName + " failed with an unknown exception");
    }
}

// The control's button when it takes taps now: active in the hierarchy, enabled and interactable.
Button* interactableButton(Element& control)
{
    auto* button = control.get<Button>();
    return control.activeInHierarchy() && button && button->isActiveAndEnabled() && button->interactable ? button
                                                                                                          : nullptr;
}

} // namespace

// The tree walks of the frame. Indexes rather than iterators: hooks may add components and children.
struct RuntimeWalk {
    template<class Visit>
    static void activeComponents(Element& element, Visit& visit)
    {
        if (!element.activeInHierarchy_)
            return;
        for (std::size_t i = 0; i < element.components_.size(); ++i) {
            Component& component = *element.components_[i];
            if (component.enabledNotified_)
                visit(component);
        }
        for (std::size_t i = 0; i < element.children_.size(); ++i)
            activeComponents(*element.children_[i], visit);
    }
    template<class Visit>
    static void activeComponents(Runtime& runtime, Visit visit)
    {
        activeComponents(runtime.scene().root(), visit);
        activeComponents(runtime.persistentScene().root(), visit);
    }
    static bool started(const Component& component) { return component.started_; }
    static void markStarted(Component& component) { component.started_ = true; }
    static bool activeAndEnabled(const Component& component) { return component.enabledNotified_; }
    static bool inHierarchy(const Element& element) { return element.activeInHierarchy_; }
    static const std::vector<std::unique_ptr<Element>>& children(const Element& element) { return element.children_; }
};

Runtime::Runtime(RuntimeServices services)
    : services_(std::move(services))
    , random_(services_.seed)
    , scheduler_(std::make_unique<Scheduler>(*this))
    , scene_(std::make_unique<Scene>(*this, std::string()))
    , persistent_(std::make_unique<Scene>(*this, "Persistent"))
{
}

Runtime::~Runtime()
{
    ++busy_;
    scene_->teardown();
    persistent_->teardown();
    scene_.reset();
    persistent_.reset();
}

void Runtime::frame(double deltaTime)
{
    ++busy_;
    if (!(deltaTime >= 0))
        deltaTime = 0;
    advanceClock(deltaTime);

    processInput();
    scheduler_->resumeFinishedRequests();
    startComponents();
    updateComponents();
    scheduler_->runFrameStep();
    runFixedSteps(deltaTime);
    scheduler_->runEndOfFrame();
    scene_->flushDestroys();
    persistent_->flushDestroys();
    --busy_;
    loadPendingScene();
}

void Runtime::advanceClock(double deltaTime)
{
    clock_.frameCount += 1;
    clock_.deltaTime = static_cast<float>(deltaTime);
    if (deltaTime != steadyDelta_) {
        steadyDelta_ = deltaTime;
        steadyStart_ = clock_.time;
        steadyFrames_ = 0;
        double rate = deltaTime > 0 ? 1.0 / deltaTime : 0;
        steadyRate_ = rate >= 1 && std::abs(rate - std::round(rate)) < 1e-9 * rate ? std::round(rate) : 0;
    }
    ++steadyFrames_;
    if (steadyRate_ > 0)
        clock_.time = steadyStart_ + static_cast<double>(steadyFrames_) / steadyRate_;
    else
        clock_.time += deltaTime;
}

void Runtime::startComponents()
{
    // Most frames start nothing: the walk runs only after some component was enabled unstarted.
    if (!startsPending_)
        return;
    startsPending_ = false;
    starting_.clear();
    RuntimeWalk::activeComponents(*this, [&](Component& component) {
        if (!RuntimeWalk::started(component))
            starting_.push_back(&component);
    });
    // Collected first, so every component becomes started before any update of this frame. The
    // pointers stay good: nothing is destroyed before the frame's destroy step.
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component& component = *starting_[i];
        if (RuntimeWalk::started(component) || !RuntimeWalk::activeAndEnabled(component))
            continue;
        RuntimeWalk::markStarted(component);
        guarded(log(), component, "start", [&] { component.start(); });
    }
    starting_.clear();
}

void Runtime::updateComponents()
{
    RuntimeWalk::activeComponents(*this, [&](Component& component) {
        if (RuntimeWalk::started(component))
            guarded(log(), component, "update", [&] { component.update(); });
    });
}

void Runtime::runFixedSteps(double deltaTime)
{
    fixedAccumulator_ += deltaTime;
    int steps = 0;
    // The small tolerance keeps 1/60 s frames at exactly five fixed steps every six frames.
    while (fixedAccumulator_ + 1e-9 >= Clock::kFixedStep) {
        if (steps == kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= Clock::kFixedStep;
        ++steps;
        clock_.fixedStepCount += 1;
        clock_.inFixedStep = true;
        clock_.deltaTime = clock_.fixedDeltaTime;
        scene_->physics().step(clock_.fixedDeltaTime);
        persistent_->physics().step(clock_.fixedDeltaTime);
        RuntimeWalk::activeComponents(*this, [&](Component& component) {
            if (RuntimeWalk::started(component))
                guarded(log(), component, "fixedUpdate", [&] { component.fixedUpdate(); });
        });
        scheduler_->runFixedStep();
        clock_.inFixedStep = false;
        clock_.deltaTime = static_cast<float>(deltaTime);
    }
    if (fixedAccumulator_ < 0)
        fixedAccumulator_ = 0;
}

void Runtime::loadScene(std::string name) { pendingScene_ = std::move(name); }

void Runtime::loadPendingScene()
{
    if (pendingScene_.empty())
        return;
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
}

bool Runtime::loadSceneNow(const std::string& name)
{
    if (busy_ > 0) {
        log().warning("loadSceneNow(\"" + name + "\") was called from game code; the scene loads at the end"
            + " of this frame (use loadScene)");
        loadScene(name);
        return true;
    }
    SceneLoadResult loaded = SceneLoader(*this).load(name);
    if (!loaded.ok()) {
        log().error(loaded.error);
        return false;
    }
    ++busy_;
    // The old scene goes first, so the new one's components never meet the old ones.
    scene_->teardown();
    scene_ = std::move(loaded.scene);
    for (Ref<Element>& element : loaded.newPersistent) {
        if (element)
            element->wakeTree();
    }
    scene_->wake();
    --busy_;
    log().info("scene \"" + name + "\" loaded");
    return true;
}

void Runtime::makePersistent(Element& element)
{
    if (&element.scene() == persistent_.get())
        return;
    element.setParent(&persistent_->root());
}

Component* Runtime::findByTypeName(std::string_view typeName) const
{
    if (Component* found = scene_->findComponentByTypeName(typeName))
        return found;
    return persistent_->findComponentByTypeName(typeName);
}

void Runtime::pointerDown(Vec2 screenPoint) { pointerEvents_.push_back({QueuedPointer::Kind::Down, screenPoint}); }

void Runtime::pointerMove(Vec2 screenPoint) { pointerEvents_.push_back({QueuedPointer::Kind::Move, screenPoint}); }

void Runtime::pointerUp(Vec2 screenPoint) { pointerEvents_.push_back({QueuedPointer::Kind::Up, screenPoint}); }

void Runtime::backKey() { ++backKeys_; }

void Runtime::processInput()
{
    if (pointerEvents_.empty() && backKeys_ == 0)
        return;
    ++busy_;
    auto events = std::move(pointerEvents_);
    pointerEvents_.clear();
    for (const QueuedPointer& event : events)
        handlePointer(event);
    for (; backKeys_ > 0; --backKeys_)
        dispatchBackKey();
    --busy_;
}

namespace {

bool isControl(const Element& element);

// The pointer handlers on an element that hear the pointer now, collected first: a handler may add
// or destroy components.
std::vector<Ref<Component>> pointerHandlersOn(const Element& element)
{
    std::vector<Ref<Component>> handlers;
    for (Component* component : element.components()) {
        if (RuntimeWalk::activeAndEnabled(*component) && dynamic_cast<PointerHandler*>(component))
            handlers.emplace_back(component);
    }
    return handlers;
}

void tellPointerHandlers(Log& log, const Element* element, void (PointerHandler::*hook)(const PointerEvent&),
                         const char* hookName, const PointerEvent& event)
{
    if (!element || !RuntimeWalk::inHierarchy(*element))
        return;
    for (Ref<Component>& handler : pointerHandlersOn(*element)) {
        if (handler && RuntimeWalk::activeAndEnabled(*handler))
            guarded(log, *handler, hookName, [&] { (dynamic_cast<PointerHandler&>(*handler).*hook)(event); });
    }
}

} // namespace

void Runtime::handlePointer(const QueuedPointer& event)
{
    PointerEvent pointer{event.screenPoint, sceneFromScreen(event.screenPoint)};
    switch (event.kind) {
    case QueuedPointer::Kind::Down: {
        Element* target = pointerTargetAt(event.screenPoint);
        pressedControl_ = target;
        if (target && isControl(*target))
            press(*target);
        else
            focusedControl_ = nullptr;
        tellPointerHandlers(log(), target, &PointerHandler::onPointerDown, "onPointerDown", pointer);
        return;
    }
    case QueuedPointer::Kind::Move:
        tellPointerHandlers(log(), pressedControl_.get(), &PointerHandler::onPointerDrag, "onPointerDrag", pointer);
        return;
    case QueuedPointer::Kind::Up: {
        Element* control = pointerTargetAt(event.screenPoint);
        Element* pressed = pressedControl_.get();
        pressedControl_ = nullptr;
        if (!pressed)
            return;
        tellPointerHandlers(log(), pressed, &PointerHandler::onPointerUp, "onPointerUp", pointer);
        bool inside = control == pressed;
        // A button that stopped taking taps while held is still let go (no click), so a hold-to-move
        // control stops.
        if (auto* button = pressed->get<Button>())
            button->handleRelease(inside && interactableButton(*pressed));
        if (auto* field = pressed->get<InputField>(); field && inside && field->isActiveAndEnabled() && field->interactable)
            focusedControl_ = pressed;
        return;
    }
    }
}

void Runtime::dispatchBackKey()
{
    // Collected first: a handler that opens a dialog adds components that must not see this key.
    std::vector<Ref<Component>> receivers;
    RuntimeWalk::activeComponents(*this, [&](Component& component) { receivers.emplace_back(&component); });
    for (Ref<Component>& receiver : receivers) {
        if (receiver && RuntimeWalk::activeAndEnabled(*receiver))
            guarded(log(), *receiver, "onBackKey", [&] { receiver->onBackKey(); });
    }
}

namespace {

bool contains(const Element& element, Vec2 point)
{
    Vec2 centre = element.worldPosition();
    Vec2 scale = element.worldScale();
    float halfWidth = std::abs(element.size().x * scale.x) / 2;
    float halfHeight = std::abs(element.size().y * scale.y) / 2;
    return std::abs(point.x - centre.x) <= halfWidth && std::abs(point.y - centre.y) <= halfHeight;
}

bool isControl(const Element& element)
{
    auto* button = element.get<Button>();
    if (button && RuntimeWalk::activeAndEnabled(*button))
        return true;
    auto* field = element.get<InputField>();
    return field && RuntimeWalk::activeAndEnabled(*field);
}

// A control, or an element whose pointer handlers follow the finger.
bool takesPointer(const Element& element)
{
    return isControl(element) || !pointerHandlersOn(element).empty();
}

bool takesRaycasts(const Element& element)
{
    if (takesPointer(element))
        return true;
    for (Component* component : element.components()) {
        if (!RuntimeWalk::activeAndEnabled(*component))
            continue;
        if (auto* image = dynamic_cast<Image*>(component); image && image->raycastTarget)
            return true;
        if (auto* text = dynamic_cast<Text*>(component); text && text->raycastTarget)
            return true;
    }
    return false;
}

// The last element in draw order under the point that takes raycasts.
void topmostUnder(Element& element, Vec2 point, Element*& topmost)
{
    if (!RuntimeWalk::inHierarchy(element) || element.destroyPending())
        return;
    if (element.parent() && contains(element, point) && takesRaycasts(element))
        topmost = &element;
    for (auto& child : RuntimeWalk::children(element))
        topmostUnder(*child, point, topmost);
}

} // namespace

Element* Runtime::pointerTargetAt(Vec2 screenPoint) const
{
    Vec2 point = sceneFromScreen(screenPoint);
    Element* topmost = nullptr;
    topmostUnder(scene_->root(), point, topmost);
    topmostUnder(persistent_->root(), point, topmost);
    // A label or icon inside a button passes the tap to the button; anything else above blocks it.
    for (Element* at = topmost; at && at->parent(); at = at->parent()) {
        if (takesPointer(*at))
            return at;
    }
    return nullptr;
}

Element* Runtime::controlAt(Vec2 screenPoint) const
{
    Element* target = pointerTargetAt(screenPoint);
    return target && isControl(*target) ? target : nullptr;
}

bool Runtime::tap(Element& control)
{
    if (auto* field = control.get<InputField>()) {
        if (!control.activeInHierarchy() || !field->isActiveAndEnabled() || !field->interactable)
            return false;
        focusedControl_ = &control;
        return true;
    }
    Button* button = interactableButton(control);
    if (!button)
        return false;
    ++busy_;
    button->handlePress();
    button->handleRelease(true);
    --busy_;
    return true;
}

bool Runtime::press(Element& control)
{
    Button* button = interactableButton(control);
    if (!button)
        return false;
    ++busy_;
    button->handlePress();
    --busy_;
    return true;
}

bool Runtime::release(Element& control)
{
    Button* button = interactableButton(control);
    if (!button)
        return false;
    ++busy_;
    button->handleRelease(true);
    --busy_;
    return true;
}

InputField* Runtime::focusedInputField() const
{
    Element* element = focusedControl_.get();
    return element ? element->get<InputField>() : nullptr;
}

void Runtime::setPaused(bool paused)
{
    ++busy_;
    std::vector<Ref<Component>> receivers;
    RuntimeWalk::activeComponents(*this, [&](Component& component) { receivers.emplace_back(&component); });
    for (Ref<Component>& receiver : receivers) {
        if (receiver)
            guarded(log(), *receiver, "onApplicationPause", [&] { receiver->onApplicationPause(paused); });
    }
    --busy_;
}

void Runtime::pumpRequests()
{
    ++busy_;
    scheduler_->resumeFinishedRequests();
    --busy_;
}

} // namespace engine
