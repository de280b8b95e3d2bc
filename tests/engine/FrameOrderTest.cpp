// The order of one frame's steps, recorded as it happens and compared with the documented order.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

class Recorder final : public Component {
    PILLOWICK_COMPONENT(Recorder)
public:
    std::vector<std::string>* trail = nullptr;

    void start() override
    {
        note("start");
        startRoutine(FrameLoop());
        startRoutine(FixedLoop());
        startRoutine(EndOfFrameLoop());
    }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }

private:
    void note(const std::string& what)
    {
        const Clock& clock = runtime().clock();
        trail->push_back(std::to_string(clock.frameCount) + " " + what);
    }
    Routine FrameLoop()
    {
        for (;;) {
            co_await nextFrame();
            note("frame routine");
        }
    }
    Routine FixedLoop()
    {
        for (;;) {
            co_await nextFixedStep();
            note("fixed routine");
        }
    }
    Routine EndOfFrameLoop()
    {
        for (;;) {
            co_await endOfFrame();
            note("end of frame");
        }
    }
};

TEST(FrameOrder, StepsRunInTheDocumentedOrderAtSixtyFramesASecond)
{
    std::vector<std::string> trail;
    TestRuntime test;
    test.root().createChild("Recorder").add<Recorder>().trail = &trail;

    // 1/60 s frames against the 0.02 s step: no fixed step in frame 1, one in each of frames 2 to 6
    // (five steps in six frames), none again in frame 7.
    test.frames(7);

    std::vector<std::string> expected = {
        "1 start", "1 update", "1 end of frame", // a routine queued in start waits for the next frame
        "2 update", "2 frame routine", "2 fixedUpdate", "2 fixed routine", "2 end of frame",
        "3 update", "3 frame routine", "3 fixedUpdate", "3 fixed routine", "3 end of frame",
        "4 update", "4 frame routine", "4 fixedUpdate", "4 fixed routine", "4 end of frame",
        "5 update", "5 frame routine", "5 fixedUpdate", "5 fixed routine", "5 end of frame",
        "6 update", "6 frame routine", "6 fixedUpdate", "6 fixed routine", "6 end of frame",
        "7 update", "7 frame routine", "7 end of frame",
    };
    EXPECT_EQ(trail, expected);
    EXPECT_EQ(test.runtime().clock().fixedStepCount, 5u);
}

TEST(FrameOrder, ALongFrameRunsEveryFixedStepItOwes)
{
    std::vector<std::string> trail;
    TestRuntime test;
    test.root().createChild("Recorder").add<Recorder>().trail = &trail;

    test.runtime().frame(0.045f); // two whole steps, 0.005 s left over
    test.runtime().frame(0.015f); // the remainder completes a third

    std::vector<std::string> expected = {
        "1 start", "1 update",
        "1 fixedUpdate", "1 fixed routine", "1 fixedUpdate", "1 fixed routine",
        "1 end of frame",
        "2 update", "2 frame routine", "2 fixedUpdate", "2 fixed routine", "2 end of frame",
    };
    EXPECT_EQ(trail, expected);
}

// Waits queued during a pass of their own kind run in the next pass, not again in this one.
class Chain final : public Component {
    PILLOWICK_COMPONENT(Chain)
public:
    std::vector<std::string>* trail = nullptr;
    void start() override { startRoutine(Hop()); }

private:
    Routine Hop()
    {
        co_await endOfFrame();
        trail->push_back(std::to_string(runtime().clock().frameCount) + " first end of frame");
        co_await endOfFrame();
        trail->push_back(std::to_string(runtime().clock().frameCount) + " second end of frame");
        co_await waitSeconds(0);
        trail->push_back(std::to_string(runtime().clock().frameCount) + " zero wait");
    }
};

TEST(FrameOrder, AWaitQueuedDuringItsPassRunsInTheNextFrame)
{
    std::vector<std::string> trail;
    TestRuntime test;
    test.root().createChild("Chain").add<Chain>().trail = &trail;

    test.frames(4);

    EXPECT_EQ(trail, (std::vector<std::string>{"1 first end of frame", "2 second end of frame", "3 zero wait"}));
}

} // namespace
} // namespace engine::testing
