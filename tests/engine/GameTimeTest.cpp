// Game time under whole frames of 1/60 s given in double, as the headless runs and the driver step:
// exact at every whole frame count, and a timed wait takes exactly its frames whenever it starts.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::testing {
namespace {

constexpr double kExactFrame = 1.0 / 60.0;

TEST(GameTime, WholeFramesGiveExactTimes)
{
    TestRuntime test;
    for (int frame = 1; frame <= 6000; ++frame) {
        test.runtime().frame(kExactFrame);
        // A sum of 1/60 s steps reads 0.49999999999999994 after 30 frames and 2.5000000000000013 after 150.
        ASSERT_EQ(test.runtime().clock().time, frame / 60.0) << "after " << frame << " frames";
    }
}

class Sleeper final : public Component {
    PILLOWICK_COMPONENT(Sleeper)
public:
    float seconds = 1;
    std::vector<std::uint64_t> wokeAt;
    Routine Nap()
    {
        co_await waitSeconds(seconds);
        wokeAt.push_back(runtime().clock().frameCount);
    }
};

TEST(GameTime, AWaitOfWholeFramesNeverCostsAnExtraFrame)
{
    TestRuntime test;
    auto& sleeper = test.root().createChild("Sleeper").add<Sleeper>();
    std::vector<std::uint64_t> startedAt;
    for (float seconds : {1.0f, 0.5f, 2.0f}) {
        sleeper.seconds = seconds;
        // Due times such as 12/60 + 1 round a hair above the frame time 72/60 that reaches them.
        for (int start = 0; start < 400; ++start) {
            startedAt.push_back(test.runtime().clock().frameCount);
            sleeper.startRoutine(sleeper.Nap());
            test.runtime().frame(kExactFrame);
        }
        for (int i = 0; i < 200; ++i)
            test.runtime().frame(kExactFrame);
        ASSERT_EQ(sleeper.wokeAt.size(), startedAt.size());
        for (std::size_t i = 0; i < startedAt.size(); ++i)
            ASSERT_EQ(sleeper.wokeAt[i] - startedAt[i], static_cast<std::uint64_t>(seconds * 60))
                << seconds << " s wait started after frame " << startedAt[i];
        sleeper.wokeAt.clear();
        startedAt.clear();
    }
}

} // namespace
} // namespace engine::testing
