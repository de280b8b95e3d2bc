/*
 * Ties a coroutine frame to the Routine that owns it and hands waiting routines to the scheduler.
 * The frame has one owner, while its RoutineState is shared, so the scheduler can still read it
 * after the frame is gone. Each awaiter only queues that state.
 */
#include "engine/Routine.h"

#include "engine/Runtime.h"
#include "engine/detail/Scheduler.h"

#include <cassert>
#include <string>

namespace engine {

Routine Routine::promise_type::get_return_object()
{
    return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

void Routine::promise_type::unhandled_exception() noexcept
{
    std::string what = "unknown exception";
    try {
        // This runs while the exception is being handled, so a bare throw raises it again just to
        // read its text.
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    if (state->scheduler)
        state->scheduler->runtime().log().warning("a routine ended with an exception: " + what);
}

Routine::Routine(std::coroutine_handle<promise_type> handle) : handle_(handle), state_(handle.promise().state) { }

// Emptying the other handle leaves a single owner; the moved-from destructor then returns early.
Routine::Routine(Routine&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), state_(std::move(other.state_))
{
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        // The old routine moves into a local that dies at the end of this block, so its locals
        // unwind only after this object holds the new one.
        Routine dying(std::move(*this));
        handle_ = std::exchange(other.handle_, {});
        state_ = std::move(other.state_);
    }
    return *this;
}

Routine::~Routine()
{
    if (!handle_)
        return;
    // Marked dead before anything else, so a scheduler that still has the state queued can tell
    // not to resume it.
    state_->alive = false;
    Scheduler* scheduler = state_->scheduler;
    if (state_->pendingRequest != 0 && scheduler)
        scheduler->cancelRequest(state_->pendingRequest);
    state_->pendingRequest = 0;
    // A routine that was never started has no scheduler, so its frame is destroyed directly.
    if (scheduler)
        scheduler->destroyFrame(handle_, *state_);
    else
        handle_.destroy();
}

// An empty or moved-from Routine counts as finished.
bool Routine::finished() const { return !handle_ || state_->finished; }

namespace {
// Routines are started through Component::startRoutine, which hands them their scheduler. One that
// waits without it stays suspended until its owner drops it.
Scheduler* schedulerOf(std::coroutine_handle<Routine::promise_type> handle)
{
    Scheduler* scheduler = handle.promise().state->scheduler;
    assert(scheduler && "a routine waited before it was started with startRoutine");
    return scheduler;
}
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    if (Scheduler* scheduler = schedulerOf(handle))
        scheduler->waitSeconds(handle.promise().state, seconds);
}

void WaitNextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    if (Scheduler* scheduler = schedulerOf(handle))
        scheduler->waitNextFrame(handle.promise().state);
}

void WaitEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    if (Scheduler* scheduler = schedulerOf(handle))
        scheduler->waitEndOfFrame(handle.promise().state);
}

void WaitFixedStep::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    if (Scheduler* scheduler = schedulerOf(handle))
        scheduler->waitNextFixedStep(handle.promise().state);
}

void WaitRequest::await_suspend(std::coroutine_handle<Routine::promise_type> handle)
{
    // Kept in the awaiter because await_resume gets no handle and needs the state to reach the
    // response.
    state = handle.promise().state;
    if (Scheduler* scheduler = schedulerOf(handle))
        scheduler->waitRequest(state, std::move(request));
}

platform::HttpResponse WaitRequest::await_resume() { return std::move(state->response); }

} // namespace engine
