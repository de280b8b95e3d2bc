#pragma once
// Resumes routines at their step of the frame and runs repeating calls. Every wait is a small record
// in one of four lists (next frame, timed, next fixed step, end of frame) or in the table of HTTP
// requests in flight. Each pass first freezes its list: a routine that waits again during the pass,
// or starts during it, runs in the next pass. A routine that died while it waited is dropped, never
// resumed. Repeating calls add their interval to the due time, so they do not drift.
// Private to the engine.

#include "engine/Component.h"
#include "engine/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Runtime;
struct LifeToken;

class Scheduler {
public:
    explicit Scheduler(Runtime& runtime);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    [[nodiscard]] Runtime& runtime() const { return runtime_; }

    // Called by the awaiters.
    void waitNextFrame(std::shared_ptr<RoutineState> state);
    void waitSeconds(std::shared_ptr<RoutineState> state, double seconds);
    void waitNextFixedStep(std::shared_ptr<RoutineState> state);
    void waitEndOfFrame(std::shared_ptr<RoutineState> state);
    void waitRequest(std::shared_ptr<RoutineState> state, platform::HttpRequest request);
    // Forgets a request whose routine died; its answer is dropped.
    void cancelRequest(platform::RequestId id);

    // Repeating calls: first after `delay` seconds of game time, then every `interval` (<= 0: once).
    // A call ends when its owner's life token expires.
    RepeatingCallId addRepeating(std::weak_ptr<LifeToken> owner, std::function<void()> call, double delay,
        double interval);
    void cancelRepeating(RepeatingCallId id);
    [[nodiscard]] bool hasRepeating(RepeatingCallId id) const;

    // Runs a routine up to its next wait, unless it died or finished.
    void resume(RoutineState& state);
    // Destroys a routine's coroutine frame, at once or, when that routine is running right now,
    // as soon as it suspends.
    void destroyFrame(std::coroutine_handle<> handle, const RoutineState& state);

    // The frame's steps.
    void resumeFinishedRequests();
    void runFrameStep(); // routines waiting a frame, due timed waits, due repeating calls
    void runFixedStep();
    void runEndOfFrame();

    // Live routines waiting in any list or for a request.
    [[nodiscard]] std::size_t waitingRoutines() const;
    [[nodiscard]] std::size_t requestsInFlight() const { return requests_.size(); }

private:
    struct Waiter {
        std::shared_ptr<RoutineState> state;
        double due = 0;          // timed waits: game time
        std::uint64_t stamp = 0; // frame or fixed-step count when queued
    };
    // `waiting` takes new waiters; `pass` holds the frozen list while it runs.
    struct WaitList {
        std::vector<Waiter> waiting;
        std::vector<Waiter> pass;
        bool running = false;
    };
    struct RepeatingCall {
        RepeatingCallId id = 0;
        std::weak_ptr<LifeToken> owner;
        std::function<void()> call;
        double due = 0;
        double interval = 0;
        std::uint64_t stamp = 0;
        bool cancelled = false;
    };

    template<class IsDue>
    void drain(WaitList& list, IsDue isDue);
    void runRepeatingCalls();

    Runtime& runtime_;
    WaitList frameWaits_;
    WaitList timedWaits_;
    WaitList fixedWaits_;
    WaitList endOfFrameWaits_;
    std::vector<std::pair<platform::RequestId, std::weak_ptr<RoutineState>>> requests_;
    std::vector<std::unique_ptr<RepeatingCall>> repeating_;
    bool repeatingRunning_ = false;
    RepeatingCallId nextRepeatingId_ = 1;
    std::vector<const RoutineState*> resuming_; // the routines running now, innermost last
    std::vector<std::coroutine_handle<>> deferredFrames_;
};

} // namespace engine
