#pragma once
// Resumable routines: C++20 coroutines that a component starts and owns. A routine runs at once until
// its first wait; each wait hands it to the runtime's scheduler, which resumes it at the right step of
// the frame. Destroying the owning component destroys its routines, unwinding their locals, and a
// destroyed routine is never resumed again.
//
//     engine::Routine Manager::PutCoins(int all_coins)
//     {
//         auto answer = co_await engine::request(runtime(), endpointRequest(...));
//         if (!answer.succeeded()) co_return;
//         ...
//         co_await engine::waitSeconds(0.5f);
//     }
//
// GCC 12 destroys a braced aggregate temporary inside a co_await expression twice (heap corruption):
// never write co_await request(platform::HttpRequest{...}). Build the request in a named local or in a
// function that returns it, as above.

#include "platform/HttpClient.h"

#include <coroutine>
#include <exception>
#include <memory>

namespace engine {

class Scheduler;
class Runtime;

// Where a suspended routine waits. Shared between the routine's owner and the scheduler so that the
// scheduler can see a routine that died while it was queued.
struct RoutineState {
    std::coroutine_handle<> handle;
    Scheduler* scheduler = nullptr;
    bool alive = true;
    bool finished = false;
    platform::RequestId pendingRequest = 0;
    platform::HttpResponse response; // filled in before a request wait resumes
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; } // started by Component::startRoutine
        std::suspend_always final_suspend() noexcept
        {
            state->finished = true;
            return {};
        }
        void return_void() noexcept { }
        void unhandled_exception() noexcept; // logged as a warning; the routine ends
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine(); // destroys the coroutine frame if it is still there

    [[nodiscard]] bool finished() const;
    [[nodiscard]] const std::shared_ptr<RoutineState>& state() const { return state_; }
    [[nodiscard]] std::coroutine_handle<promise_type> handle() const { return handle_; }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle);
    std::coroutine_handle<promise_type> handle_;
    std::shared_ptr<RoutineState> state_;
};

// The waits. Each is a tiny awaiter that queues the routine on its scheduler.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept { }
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept { }
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept { }
};
struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    void await_resume() const noexcept { }
};
// Starts an HTTP request on the runtime's client and resumes with its response once it finished,
// in the "finished requests" step of a frame.
struct WaitRequest {
    platform::HttpRequest request;
    std::shared_ptr<RoutineState> state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle);
    platform::HttpResponse await_resume();
};

[[nodiscard]] inline WaitSeconds waitSeconds(float seconds) { return {seconds}; }
[[nodiscard]] inline WaitNextFrame nextFrame() { return {}; }
[[nodiscard]] inline WaitEndOfFrame endOfFrame() { return {}; }
[[nodiscard]] inline WaitFixedStep nextFixedStep() { return {}; }
[[nodiscard]] inline WaitRequest request(platform::HttpRequest request) { return {std::move(request), nullptr}; }
// The same, naming the runtime whose HTTP client runs it (the routine's own, as it always is).
[[nodiscard]] inline WaitRequest request(Runtime& /*runtime*/, platform::HttpRequest request)
{
    return {std::move(request), nullptr};
}

} // namespace engine
