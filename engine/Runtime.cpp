/*
 * Drives the game one frame at a time: input, finished requests, starts, updates, routine waits,
 * fixed steps, end-of-frame waits, destroys and last a pending scene load. Two scenes live side by
 * side, and only the ordinary one is replaced by a load. busy_ is entered around the work that
 * calls game code, and loadSceneNow only queues the name while it is held.
 */
#include "engine/Runtime.h"

#include "engine/ComponentRegistry.h"
#include "engine/detail/GuardedCall.h"
#include "engine/detail/RuntimeWalk.h"
#include "engine/detail/SceneLoader.h"
#include "engine/detail/Scheduler.h"
#include "engine/physics/Physics2D.h"

#include <cmath>

namespace engine {

namespace {

// A stalled frame runs at most this many fixed steps; the rest of the backlog is dropped.
constexpr int kMaxFixedStepsPerFrame = 12;

using detail::guarded;

} // namespace

Runtime::Runtime(RuntimeServices services)
    : services_(std::move(services))
    , random_(services_.seed)
    , scheduler_(std::make_unique<Scheduler>(*this))
    , scene_(std::make_unique<Scene>(*this, std::string()))
    , persistent_(std::make_unique<Scene>(*this, "Persistent"))
    , input_(std::make_unique<InputRouter>(*this, busy_))
{
}

Runtime::~Runtime()
{
    auto busy = busy_.enter(); // to the end: nothing loads a scene while everything is torn down
    // Both scenes are torn down before either is freed, so components going away in one can still
    // reach the other.
    scene_->teardown();
    persistent_->teardown();
    scene_.reset();
    persistent_.reset();
}

void Runtime::frame(double deltaTime)
{
    // Written as a negation so that NaN, like a negative value, becomes 0.
    if (!(deltaTime >= 0))
        deltaTime = 0;
    {
        // This scope must end before loadPendingScene: with the counter still held, loadSceneNow
        // would just queue the same scene again, frame after frame.
        auto busy = busy_.enter();
        advanceClock(deltaTime);

        input_->processInput();
        scheduler_->resumeFinishedRequests();
        startComponents();
        updateComponents();
        scheduler_->runFrameStep();
        runFixedSteps(deltaTime);
        scheduler_->runEndOfFrame();
        scene_->flushDestroys();
        persistent_->flushDestroys();
    }
    loadPendingScene();
}

void Runtime::advanceClock(double deltaTime)
{
    clock_.frameCount += 1;
    clock_.deltaTime = static_cast<float>(deltaTime);
    // While the frame length stays the same, time is computed from a frame count instead of a
    // running sum, so rounding errors do not pile up. At 1/60 s the rate is 60, and 90 frames
    // after steadyStart_ the clock has moved by 90 / 60 = 1.5 s.
    if (deltaTime != steadyDelta_) {
        steadyDelta_ = deltaTime;
        steadyStart_ = clock_.time;
        steadyFrames_ = 0;
        double rate = deltaTime > 0 ? 1.0 / deltaTime : 0;
        // Only a rate within a tiny tolerance of a whole number is used. A delta of 0.3 gives
        // 3.33, so the rate is 0 and time is simply added up; a delta of 0 also ends there.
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
    // Cleared before the start calls, so a request raised by one of them survives to the next
    // frame.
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
        // An earlier start may have disabled this component since it was collected.
        if (RuntimeWalk::started(component) || !RuntimeWalk::activeAndEnabled(component))
            continue;
        // Marked before the call, so a start that throws is not tried again.
        RuntimeWalk::markStarted(component);
        guarded(log(), component, "start", [&] { component.start(); });
    }
    starting_.clear();
}

void Runtime::updateComponents()
{
    RuntimeWalk::activeComponents(*this, [&](Component& component) {
        // A component first enabled during this walk is not started yet, so it gets no update
        // until a later frame has started it.
        if (RuntimeWalk::started(component) && RuntimeWalk::hasUpdate(component))
            guarded(log(), component, "update", [&] { component.update(); });
    });
}

void Runtime::runFixedSteps(double deltaTime)
{
    // Time left over carries to the next frame. Five steps per six 1/60 s frames make a step 0.02
    // s, so a 0.5 s stall is worth 25 steps: 12 run and the rest is dropped.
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
        // Code run inside the step reads the step's length as deltaTime; the frame's own value is
        // put back after each step.
        clock_.deltaTime = clock_.fixedDeltaTime;
        scene_->physics().step(clock_.fixedDeltaTime);
        persistent_->physics().step(clock_.fixedDeltaTime);
        RuntimeWalk::activeComponents(*this, [&](Component& component) {
            if (RuntimeWalk::started(component) && RuntimeWalk::hasFixedUpdate(component))
                guarded(log(), component, "fixedUpdate", [&] { component.fixedUpdate(); });
        });
        scheduler_->runFixedStep();
        clock_.inFixedStep = false;
        clock_.deltaTime = static_cast<float>(deltaTime);
    }
    // The tolerance can run a step slightly early and leave a tiny negative remainder.
    if (fixedAccumulator_ < 0)
        fixedAccumulator_ = 0;
}

// Only one name is kept, so the last call in a frame wins.
void Runtime::loadScene(std::string name) { pendingScene_ = std::move(name); }

void Runtime::loadPendingScene()
{
    if (pendingScene_.empty())
        return;
    // Taken out before loading, so a scene requested while the new one wakes stays pending for the
    // next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    loadSceneNow(name);
}

bool Runtime::loadSceneNow(const std::string& name)
{
    if (busy_.busy()) {
        log().warning("loadSceneNow(\"" + name + "\") was called from game code; the scene loads at the end"
            + " of this frame (use loadScene)");
        loadScene(name);
        // True here means queued, not loaded; a failure later shows up only in the log.
        return true;
    }
    // Loaded completely before the current scene is touched, so a failed load leaves that scene
    // running.
    SceneLoadResult loaded = SceneLoader(*this).load(name);
    if (!loaded.ok()) {
        log().error(loaded.error);
        return false;
    }
    {
        auto busy = busy_.enter();
        // The old scene goes first, so the new one's components never meet the old ones.
        scene_->teardown();
        scene_ = std::move(loaded.scene);
        // New persistent elements wake before the scene, so its components find them already
        // awake.
        for (Ref<Element>& element : loaded.newPersistent) {
            if (element)
                element->wakeTree();
        }
        scene_->wake();
    }
    log().info("scene \"" + name + "\" loaded");
    return true;
}

void Runtime::makePersistent(Element& element)
{
    // An element already in the persistent scene keeps its parent there.
    if (&element.scene() == persistent_.get())
        return;
    element.setParent(&persistent_->root());
}

Component* Runtime::findByTypeName(std::string_view typeName) const
{
    // The current scene is searched first and wins when both hold a match.
    if (Component* found = scene_->findComponentByTypeName(typeName))
        return found;
    return persistent_->findComponentByTypeName(typeName);
}

void Runtime::setPaused(bool paused)
{
    auto busy = busy_.enter();
    std::vector<Ref<Component>> receivers;
    RuntimeWalk::activeComponents(*this, [&](Component& component) { receivers.emplace_back(&component); });
    for (Ref<Component>& receiver : receivers) {
        // Only destruction is checked here: a component disabled by an earlier receiver is still
        // told.
        if (receiver)
            guarded(log(), *receiver, "onApplicationPause", [&] { receiver->onApplicationPause(paused); });
    }
}

void Runtime::pumpRequests()
{
    // Resumed routines run game code, so the counter is held here just as it is within a frame.
    auto busy = busy_.enter();
    scheduler_->resumeFinishedRequests();
}

} // namespace engine
