/*
 * Parks suspended routines in wait lists and resumes them when the matching step of the frame
 * runs, beside a separate list of repeating calls. A wait records the current frame or fixed-step
 * count as a stamp, and a step takes only older stamps, so nothing queued in a frame runs again in
 * that same frame. Everything resumed goes through resume(), which tracks the routines on the
 * stack so that destroyFrame() does not free a running one. Routines and calls may queue, cancel
 * or destroy others while a pass runs, and the lists are arranged to allow it.
 */
#include "engine/detail/Scheduler.h"

#include "engine/Runtime.h"
#include "platform/HttpClient.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

Scheduler::Scheduler(Runtime& runtime) : runtime_(runtime) { }

// Frames put off by destroyFrame() are freed here if no later resume() got to them.
Scheduler::~Scheduler()
{
    for (auto handle : deferredFrames_)
        handle.destroy();
}

void Scheduler::waitNextFrame(std::shared_ptr<RoutineState> state)
{
    frameWaits_.waiting.push_back({std::move(state), 0, runtime_.clock().frameCount});
}

// With the clock at 10.0, a wait of 0.5 is due at 10.5. Zero or negative seconds still wait for
// the next frame because of the stamp.
void Scheduler::waitSeconds(std::shared_ptr<RoutineState> state, double seconds)
{
    const Clock& clock = runtime_.clock();
    timedWaits_.waiting.push_back({std::move(state), clock.time + seconds, clock.frameCount});
}

void Scheduler::waitNextFixedStep(std::shared_ptr<RoutineState> state)
{
    fixedWaits_.waiting.push_back({std::move(state), 0, runtime_.clock().fixedStepCount});
}

void Scheduler::waitEndOfFrame(std::shared_ptr<RoutineState> state)
{
    endOfFrameWaits_.waiting.push_back({std::move(state), 0, runtime_.clock().frameCount});
}

void Scheduler::waitRequest(std::shared_ptr<RoutineState> state, platform::HttpRequest request)
{
    platform::RequestId id = runtime_.http().start(std::move(request));
    state->pendingRequest = id;
    // The table holds the routine weakly, so a request in flight does not keep its state alive.
    requests_.emplace_back(id, state);
}

// Does nothing for an id no longer in the table, such as one already answered.
void Scheduler::cancelRequest(platform::RequestId id)
{
    auto it = std::find_if(requests_.begin(), requests_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == requests_.end())
        return;
    requests_.erase(it);
    runtime_.http().cancel(id);
}

RepeatingCallId Scheduler::addRepeating(std::weak_ptr<LifeToken> owner, std::function<void()> call, double delay,
    double interval)
{
    auto entry = std::make_unique<RepeatingCall>();
    entry->id = nextRepeatingId_++;
    entry->owner = std::move(owner);
    entry->call = std::move(call);
    // A negative delay counts as 0, and the stamp still holds the first call back until the next
    // frame.
    entry->due = runtime_.clock().time + std::max(0.0, delay);
    entry->interval = interval;
    entry->stamp = runtime_.clock().frameCount;
    RepeatingCallId id = entry->id;
    repeating_.push_back(std::move(entry));
    return id;
}

// Only marks the entry, since this may be called from inside a repeating call while the list is
// being walked. A later pass removes it, but hasRepeating() reports false at once.
void Scheduler::cancelRepeating(RepeatingCallId id)
{
    for (auto& entry : repeating_) {
        if (entry->id == id)
            entry->cancelled = true;
    }
}

bool Scheduler::hasRepeating(RepeatingCallId id) const
{
    return std::any_of(repeating_.begin(), repeating_.end(),
        [id](const auto& entry) { return entry->id == id && !entry->cancelled; });
}

// Calls can nest when a routine resumes another. The caller must keep `state` alive for the
// duration, as the passes do by holding a shared pointer.
void Scheduler::resume(RoutineState& state)
{
    if (!state.alive || state.finished || !state.handle)
        return;
    resuming_.push_back(&state);
    state.handle.resume();
    resuming_.pop_back();
    // Waits for the outermost routine to suspend, because a deferred frame may belong to any
    // routine further down the stack.
    if (resuming_.empty() && !deferredFrames_.empty()) {
        // Destroying a frame runs the destructors of its locals, which may defer or destroy more
        // frames, so the list is emptied before the loop.
        auto frames = std::move(deferredFrames_);
        deferredFrames_.clear();
        for (auto handle : frames)
            handle.destroy();
    }
}

void Scheduler::destroyFrame(std::coroutine_handle<> handle, const RoutineState& state)
{
    if (std::find(resuming_.begin(), resuming_.end(), &state) != resuming_.end())
        deferredFrames_.push_back(handle); // it is on the stack: destroy it once it suspends
    else
        handle.destroy();
}

void Scheduler::resumeFinishedRequests()
{
    if (requests_.empty())
        return;
    for (platform::FinishedRequest& finished : runtime_.http().poll()) {
        auto it = std::find_if(requests_.begin(), requests_.end(),
            [&](const auto& entry) { return entry.first == finished.id; });
        if (it == requests_.end())
            continue;
        std::shared_ptr<RoutineState> state = it->second.lock();
        // The entry goes before the routine resumes, since the routine may start a new request and
        // change the table.
        requests_.erase(it);
        if (!state || !state->alive)
            continue;
        state->pendingRequest = 0;
        state->response = std::move(finished.response);
        resume(*state);
    }
}

// Runs one pass over a list. With A due, B not due, C due and D dead, `pass` becomes A, C, B
// returns to `waiting`, and D is dropped. A nested call on a list already in its pass returns at
// once.
template<class IsDue>
void Scheduler::drain(WaitList& list, IsDue isDue)
{
    if (list.running || list.waiting.empty())
        return;
    list.running = true;
    std::swap(list.waiting, list.pass);
    // Keep the waiters that are not due yet first, in order, so they stay ahead of the ones queued
    // during this pass.
    std::size_t due = 0;
    for (Waiter& waiter : list.pass) {
        if (!waiter.state->alive)
            continue;
        if (isDue(waiter)) {
            // When nothing before it was taken out, the waiter is already in its slot and must not
            // be moved onto itself.
            if (&list.pass[due] != &waiter)
                list.pass[due] = std::move(waiter);
            ++due;
        } else
            list.waiting.push_back(std::move(waiter));
    }
    list.pass.resize(due);
    // A routine killed by an earlier one in this pass is still in the list, but resume() skips it.
    for (std::size_t i = 0; i < list.pass.size(); ++i)
        resume(*list.pass[i].state);
    list.pass.clear();
    list.running = false;
}

void Scheduler::runFrameStep()
{
    const Clock& clock = runtime_.clock();
    drain(frameWaits_, [&](const Waiter& waiter) { return waiter.stamp < clock.frameCount; });
    drain(timedWaits_, [&](const Waiter& waiter) {
        // The tolerance lets a wait end in a frame whose time falls just short of the due time,
        // instead of one frame late.
        return waiter.stamp < clock.frameCount && waiter.due <= clock.time + Clock::kDueTolerance;
    });
    runRepeatingCalls();
}

void Scheduler::runFixedStep()
{
    const Clock& clock = runtime_.clock();
    drain(fixedWaits_, [&](const Waiter& waiter) { return waiter.stamp < clock.fixedStepCount; });
}

void Scheduler::runEndOfFrame()
{
    // No stamp test is needed: a routine that waits again lands in `waiting`, outside the frozen
    // pass.
    drain(endOfFrameWaits_, [](const Waiter&) { return true; });
}

void Scheduler::runRepeatingCalls()
{
    if (repeatingRunning_ || repeating_.empty())
        return;
    repeatingRunning_ = true;
    const Clock& clock = runtime_.clock();
    // Calls added while this pass runs sit past `count` and wait for the next frame.
    std::size_t count = repeating_.size();
    bool anyEnded = false;
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are held by pointer, so this reference survives a call that adds entries and
        // makes the vector grow.
        RepeatingCall& entry = *repeating_[i];
        if (!entry.cancelled) {
            auto owner = entry.owner.lock();
            if (!owner || !owner->alive)
                entry.cancelled = true;
        }
        if (entry.cancelled) {
            anyEnded = true;
            continue;
        }
        if (entry.stamp >= clock.frameCount || entry.due > clock.time + Clock::kDueTolerance)
            continue;
        // The next due time is set before the call, so it stands even if the call throws. An entry
        // runs at most once a frame: with interval 0.1, due 1.0 and the clock at 1.25, it runs
        // now, becomes due at 1.1 and catches up in the next frame.
        if (entry.interval > 0) {
            entry.due += entry.interval;
        } else {
            entry.cancelled = true;
            anyEnded = true;
        }
        // The entry stays where it is until the pass ends, so the call may cancel or add calls.
        try {
            entry.call();
        } catch (const std::exception& error) {
            runtime_.log().warning(std::string("a repeating call failed: ") + error.what());
        } catch (...) {
            runtime_.log().warning("a repeating call failed with an unknown exception");
        }
    }
    if (anyEnded) {
        std::erase_if(repeating_, [](const auto& entry) { return entry->cancelled; });
    }
    repeatingRunning_ = false;
}

std::size_t Scheduler::waitingRoutines() const
{
    // Dead waiters stay queued until their list's next pass; they do not count.
    auto alive = [](const WaitList& list) {
        return static_cast<std::size_t>(std::count_if(list.waiting.begin(), list.waiting.end(),
            [](const Waiter& waiter) { return waiter.state->alive; }));
    };
    // Only `waiting` is counted, so routines due in a pass under way are left out.
    return alive(frameWaits_) + alive(timedWaits_) + alive(fixedWaits_) + alive(endOfFrameWaits_) + requests_.size();
}

} // namespace engine
