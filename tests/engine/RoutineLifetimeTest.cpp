// A routine belongs to its component: when the component goes, the routine's locals unwind and it
// never runs again; a request it waited for is cancelled.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Its destructor marks the moment a routine's locals are destroyed. It writes through the pointer,
// so the tests declare the vector before the TestRuntime, which is then torn down first.
struct Unwound {
    std::vector<std::string>* trail;
    ~Unwound() { trail->push_back("locals destroyed"); }
};

class Ticker final : public Component {
    PILLOWICK_COMPONENT(Ticker)
public:
    std::vector<std::string>* trail = nullptr;
    // Runs in the first frame, not inside add(), so a test can still set trail after adding the
    // component.
    void start() override { startRoutine(Tick()); }
    void onDestroy() override { trail->push_back("onDestroy"); }

    // The loop has no exit, so "locals destroyed" appears only when the routine is ended from
    // outside.
    Routine Tick()
    {
        Unwound guard{trail};
        for (;;) {
            co_await waitSeconds(0.1f);
            trail->push_back("tick");
        }
    }
    Routine Ask()
    {
        Unwound guard{trail};
        platform::HttpRequest slow;
        slow.url = "http://127.0.0.1/slow";
        auto answer = co_await request(slow);
        trail->push_back("answered " + answer.body);
    }
    // Stops the very routine that is executing. The line after the stop must still be written; the
    // second wait is where it ends, so the last line must not appear.
    Routine StopsItself()
    {
        Unwound guard{trail};
        co_await nextFrame();
        stopAllRoutines();
        trail->push_back("still running until the next wait");
        co_await nextFrame();
        trail->push_back("resumed after stopping");
    }
};

TEST(RoutineLifetime, DestroyingTheElementUnwindsTheRoutineAndItNeverResumes)
{
    std::vector<std::string> trail;
    TestRuntime test;
    Element& holder = test.root().createChild("Holder");
    holder.add<Ticker>().trail = &trail;

    // Waits of 0.1 s fit twice into 0.2167 s, and a third would need at least 0.3 s.
    test.frames(13); // 0.2167 s: two ticks
    ASSERT_EQ(trail, (std::vector<std::string>{"tick", "tick"}));

    holder.destroy();
    test.frames(1);
    // onDestroy() runs while the routine's locals still exist; they unwind after it.
    EXPECT_EQ(trail, (std::vector<std::string>{"tick", "tick", "onDestroy", "locals destroyed"}));

    // A full second, time for several more ticks if the routine were alive. The scheduler must
    // hold no leftover wait either.
    test.frames(60);
    EXPECT_EQ(trail.size(), 4u) << "a destroyed routine resumed";
    EXPECT_EQ(test.runtime().scheduler().waitingRoutines(), 0u);
}

TEST(RoutineLifetime, ARoutineWaitingForARequestIsCancelledWithItsOwner)
{
    std::vector<std::string> trail;
    TestRuntime test;
    // Keeps the request in flight, so the routine is still suspended when its owner goes.
    test.http.holdAnswers(true);
    test.http.answer("/slow", platform::FakeHttpClient::text("late"));
    Element& holder = test.root().createChild("Holder");
    auto& ticker = holder.add<Ticker>();
    ticker.trail = &trail;
    ticker.setEnabled(false); // no Tick() from start(): only the routine under test
    ticker.startRoutine(ticker.Ask());
    ASSERT_EQ(test.http.inFlight(), 1u);

    holder.destroy();
    test.frames(1);
    EXPECT_EQ(test.http.inFlight(), 0u) << "the request outlived its routine";
    // Gives an answer every chance to arrive late: a routine still waiting would add "answered
    // late".
    test.http.releaseAll();
    test.frames(2);

    // A disabled component that woke is still told of its destroy.
    EXPECT_EQ(trail, (std::vector<std::string>{"onDestroy", "locals destroyed"}));
}

TEST(RoutineLifetime, ARoutineThatStopsItselfEndsAtItsNextWait)
{
    std::vector<std::string> trail;
    TestRuntime test;
    auto& ticker = test.root().createChild("Holder").add<Ticker>();
    ticker.trail = &trail;
    ticker.setEnabled(false); // no Tick() from start(): only the routine under test
    ticker.startRoutine(ticker.StopsItself());

    // Enough frames for both waits to pass, so a routine that was not ended would have written its
    // last line.
    test.frames(3);

    EXPECT_EQ(trail, (std::vector<std::string>{"still running until the next wait", "locals destroyed"}));
    EXPECT_EQ(ticker.runningRoutines(), 0u);
}

TEST(RoutineLifetime, DeactivatingTheElementEndsItsRoutinesAndAnInactiveElementStartsNone)
{
    std::vector<std::string> trail;
    TestRuntime test;
    Element& holder = test.root().createChild("Holder");
    holder.add<Ticker>().trail = &trail;
    test.frames(7); // one tick

    holder.setActive(false);
    // Checked without running a frame: deactivation unwinds the routine at once, and no
    // "onDestroy" appears because the component still exists.
    EXPECT_EQ(trail, (std::vector<std::string>{"tick", "locals destroyed"}));

    auto* ticker = holder.get<Ticker>();
    // Refused with a log line. The count stays at 2, so there is neither a tick nor a second
    // "locals destroyed", which a guard made and unwound would have added.
    ticker->startRoutine(ticker->Tick());
    test.frames(30);
    EXPECT_EQ(trail.size(), 2u);
    EXPECT_TRUE(test.log.contains("inactive"));
}

} // namespace
} // namespace engine::testing
