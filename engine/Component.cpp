/*
 * Drives a component's life: awake, enable, disable and destroy notifications, plus the routines
 * and repeating calls it owns. refreshEnabled() compares the wanted state with what was last
 * notified and calls only the hooks that are due, so it can be run repeatedly. notifyDestroy()
 * ends that cycle for good. Routines are held here and resumed through the runtime's scheduler,
 * while repeating calls live in the scheduler and are known here by id.
 */
#include "engine/Component.h"

#include "engine/Element.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/detail/Scheduler.h"

#include <algorithm>

namespace engine {

Component::Component() = default;

Component::~Component()
{
    token_->alive = false;
    routines_.clear();
    // The scheduler is reached through the element, so without one there is nothing to cancel.
    if (element_)
        cancelAllInvokes();
}

Scene& Component::scene() const { return element_->scene(); }

Runtime& Component::runtime() const { return element_->scene().runtime(); }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    refreshEnabled();
}

bool Component::isActiveAndEnabled() const { return enabled_ && element_ && element_->activeInHierarchy(); }

void Component::refreshEnabled()
{
    if (!element_ || destroyNotified_ || !element_->scene().live_)
        return;
    if (element_->activeInHierarchy() && !awoken_) {
        // Set before the call, so that awake() may call setEnabled() and re-enter this method
        // without being run a second time.
        awoken_ = true;
        awake();
    }
    // awake() may have changed either flag; read them again.
    bool shouldBeEnabled = awoken_ && enabled_ && element_->activeInHierarchy() && !destroyNotified_;
    if (shouldBeEnabled && !enabledNotified_) {
        // Also set before its hook: if onEnable() disables the component, the nested call sees the
        // flag and sends the matching onDisable().
        enabledNotified_ = true;
        if (!started_)
            runtime().startsPending_ = true;
        onEnable();
    } else if (!shouldBeEnabled && enabledNotified_) {
        enabledNotified_ = false;
        onDisable();
    }
    // Deactivating the element (not merely disabling the component) ends its routines.
    if (!element_->activeInHierarchy() && !routines_.empty())
        stopAllRoutines();
}

void Component::notifyDestroy()
{
    if (destroyNotified_)
        return;
    // Set first so that the hooks below cannot bring the component back: from here
    // refreshEnabled(), startRoutine() and invokeRepeating() do nothing lasting.
    destroyNotified_ = true;
    if (enabledNotified_) {
        enabledNotified_ = false;
        onDisable();
    }
    // A component that never awoke gets no onDestroy().
    if (awoken_)
        onDestroy();
    stopAllRoutines();
    cancelAllInvokes();
}

void Component::pruneFinishedRoutines()
{
    std::erase_if(routines_, [](const Routine& routine) { return routine.finished(); });
}

void Component::startRoutine(Routine routine)
{
    if (!routine.handle() || !element_)
        return;
    if (!element_->activeInHierarchy() || destroyNotified_) {
        runtime().log().warning("a routine of " + std::string(typeName()) + " on '" + element_->path()
            + "' was not started: its element is inactive; activate it first");
        return;
    }
    pruneFinishedRoutines();
    // Taken before the routine is moved into the list. This shared pointer keeps the state alive
    // through resume(), even if the routine is removed from the list meanwhile.
    std::shared_ptr<RoutineState> state = routine.state();
    Scheduler& scheduler = runtime().scheduler();
    state->scheduler = &scheduler;
    state->handle = routine.handle();
    // Stored before it is resumed, so a stopAllRoutines() made by the code that resume() runs
    // finds it too.
    routines_.push_back(std::move(routine));
    scheduler.resume(*state);
}

void Component::stopAllRoutines()
{
    // Moved out first: a routine's locals may start or stop routines while they unwind.
    auto dying = std::move(routines_);
    routines_.clear();
    dying.clear();
}

std::size_t Component::runningRoutines() const
{
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Routine& routine) { return !routine.finished(); }));
}

RepeatingCallId Component::invokeRepeating(std::function<void()> call, float delay, float interval)
{
    // 0 tells the caller that nothing was scheduled.
    if (!element_ || destroyNotified_)
        return 0;
    Scheduler& scheduler = runtime().scheduler();
    // Forgets ids the scheduler no longer has, so the list does not grow with calls that have
    // ended.
    std::erase_if(invokes_, [&](RepeatingCallId id) { return !scheduler.hasRepeating(id); });
    RepeatingCallId id = scheduler.addRepeating(token_, std::move(call), delay, interval);
    invokes_.push_back(id);
    return id;
}

void Component::cancelInvoke(RepeatingCallId id)
{
    if (!element_)
        return;
    runtime().scheduler().cancelRepeating(id);
    std::erase(invokes_, id);
}

void Component::cancelAllInvokes()
{
    if (!element_)
        return;
    Scheduler& scheduler = runtime().scheduler();
    for (RepeatingCallId id : invokes_)
        scheduler.cancelRepeating(id);
    invokes_.clear();
}

} // namespace engine
