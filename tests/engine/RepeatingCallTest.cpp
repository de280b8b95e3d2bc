// Repeating calls fire on game time, first after their delay, then every interval, each at the first
// frame whose time reaches its due time. The interval is added to the due time, so late frames never
// push the later calls back.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace engine::testing {
namespace {

class Idle final : public Component {
    PILLOWICK_COMPONENT(Idle)
};

struct Cadence {
    const char* name;
    float frameTime;
    friend void PrintTo(const Cadence& cadence, std::ostream* out) { *out << cadence.name; }
};

class RepeatingCall : public ::testing::TestWithParam<Cadence> { };

TEST_P(RepeatingCall, FiresAtOneSecondThenEverySixtySecondsWithoutDrift)
{
    const float dt = GetParam().frameTime;
    TestRuntime test;
    auto& owner = test.root().createChild("Poller").add<Idle>();
    std::vector<double> fired;
    owner.invokeRepeating([&] { fired.push_back(test.runtime().clock().time); }, 1, 60);

    while (test.runtime().clock().time < 122.5)
        test.runtime().frame(dt);

    const std::vector<double> due = {1, 61, 121};
    ASSERT_EQ(fired.size(), due.size());
    for (std::size_t i = 0; i < due.size(); ++i) {
        EXPECT_GE(fired[i], due[i]) << "call " << i << " came early";
        EXPECT_LT(fired[i] - dt, due[i]) << "call " << i << " came a frame late or more";
    }
}

// 0.7 s frames overshoot by a different amount each time: a drifting schedule (next = fired + 60)
// would fire the third call at 121.8 instead of 121.1.
INSTANTIATE_TEST_SUITE_P(FrameTimes, RepeatingCall,
    ::testing::Values(Cadence{"SixtyFramesASecond", 1.0f / 60.0f}, Cadence{"LongFrames", 0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepeatingCalls, EndWhenCancelledAndWithTheirComponent)
{
    TestRuntime test;
    Element& element = test.root().createChild("Owner");
    auto& owner = element.add<Idle>();
    int kept = 0;
    int cancelled = 0;
    int once = 0;
    owner.invokeRepeating([&] { ++kept; }, 0.5f, 0.5f);
    RepeatingCallId id = owner.invokeRepeating([&] { ++cancelled; }, 0.5f, 0.5f);
    owner.invoke([&] { ++once; }, 0.25f);

    test.frames(31); // 0.517 s
    owner.cancelInvoke(id);
    test.frames(30); // 1.017 s
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(once, 1);

    element.destroy();
    test.frames(60);
    EXPECT_EQ(kept, 2) << "a repeating call outlived its component";
}

} // namespace
} // namespace engine::testing
