// destroy() takes effect at the end of the frame: the element is still there for the rest of the
// frame, then it and its children are gone, each component told once.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

class Mortal final : public Component {
    PILLOWICK_COMPONENT(Mortal)
public:
    std::vector<std::string>* trail = nullptr;
    void onDisable() override { trail->push_back(element().name() + " onDisable"); }
    void onDestroy() override { trail->push_back(element().name() + " onDestroy"); }
};

// Destroys "Target" in its update of frame 2 and looks for it later in the same frame.
class Reaper final : public Component {
    PILLOWICK_COMPONENT(Reaper)
public:
    std::vector<std::string>* trail = nullptr;
    void update() override
    {
        if (runtime().clock().frameCount != 2)
            return;
        Element* target = scene().find("Target");
        target->destroy();
        target->destroy(); // twice: still one destroy
        startRoutine(LookAtEndOfFrame());
    }

private:
    Routine LookAtEndOfFrame()
    {
        co_await endOfFrame();
        trail->push_back(scene().find("Target/Child") ? "found at end of frame" : "missing at end of frame");
    }
};

TEST(Destroy, TheElementStaysForTheFrameThenGoesWithItsChildren)
{
    std::vector<std::string> trail;
    TestRuntime test;
    Element& target = test.root().createChild("Target");
    target.add<Mortal>().trail = &trail;
    target.createChild("Child").add<Mortal>().trail = &trail;
    test.root().createChild("Reaper").add<Reaper>().trail = &trail;
    Ref<Element> targetRef = &target;
    Ref<Mortal> childComponent = target.child(0)->get<Mortal>();

    test.frames(1);
    ASSERT_TRUE(trail.empty());
    test.frames(1);

    // Children go first: a child's collider leaves before the body it hangs on.
    EXPECT_EQ(trail, (std::vector<std::string>{"found at end of frame", "Child onDisable", "Child onDestroy",
                         "Target onDisable", "Target onDestroy"}));
    EXPECT_EQ(test.runtime().scene().find("Target"), nullptr);
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(childComponent);

    test.frames(3);
    EXPECT_EQ(trail.size(), 5u) << "onDestroy ran more than once";
}

TEST(Destroy, AnElementThatNeverWokeIsDestroyedWithoutHooks)
{
    std::vector<std::string> trail;
    TestRuntime test;
    Element& sleeping = test.root().createChild("Sleeping");
    sleeping.setActive(false);
    sleeping.add<Mortal>().trail = &trail;

    sleeping.destroy();
    test.frames(1);

    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(test.runtime().scene().find("Sleeping"), nullptr);
}

} // namespace
} // namespace engine::testing
