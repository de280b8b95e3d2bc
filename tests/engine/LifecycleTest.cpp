// The lifecycle hooks in the order game code relies on, and the messages sent to every active
// component: the back key and the application's pause.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Writes one line per hook, led by the element's name, so one shared record shows both the order
// of the hooks and the order in which elements are reached.
class Hooks final : public Component {
    PILLOWICK_COMPONENT(Hooks)
public:
    // Given at construction: an active element wakes its component inside add().
    explicit Hooks(std::vector<std::string>* record) : trail(record) { }
    std::vector<std::string>* trail;
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("onDisable"); }
    void onBackKey() override { note("back"); }
    void onApplicationPause(bool paused) override { note(paused ? "paused" : "resumed"); }

private:
    void note(const std::string& what) { trail->push_back(element().name() + " " + what); }
};

TEST(Lifecycle, HooksFollowActivityAndEnabledFlags)
{
    std::vector<std::string> trail;
    TestRuntime test;
    Element& panel = test.root().createChild("Panel");
    // Switched off before the child gets its component, so add() finds it inactive through its
    // parent and wakes nothing.
    panel.setActive(false);
    Element& child = panel.createChild("Child");
    child.add<Hooks>(&trail);
    EXPECT_TRUE(trail.empty()) << "a component under an inactive parent woke";

    panel.setActive(true);
    test.frames(1);
    auto& hooks = *child.get<Hooks>();
    // Adds "onDisable" at once; the frame that follows adds nothing, since a disabled component
    // gets no update.
    hooks.setEnabled(false);
    test.frames(1);
    // Gives "onEnable" only. The two panel switches below add "onDisable" and "onEnable", and the
    // last frame adds "update": awake and start are not repeated.
    hooks.setEnabled(true);
    panel.setActive(false);
    panel.setActive(true);
    test.frames(1);

    EXPECT_EQ(trail, (std::vector<std::string>{"Child awake", "Child onEnable", "Child start", "Child update",
                         "Child onDisable", "Child onEnable", "Child onDisable", "Child onEnable", "Child update"}));
}

TEST(Lifecycle, BackKeyAndPauseReachEveryActiveComponentOnly)
{
    std::vector<std::string> trail;
    TestRuntime test;
    test.root().createChild("Shown").add<Hooks>(&trail);
    Element& hidden = test.root().createChild("Hidden");
    hidden.add<Hooks>(&trail);
    // Hidden was active when its Hooks was added, so it has already woken. It misses the later
    // messages because it is inactive, not because it never started.
    hidden.setActive(false);
    Element& kept = test.root().createChild("Kept");
    kept.add<Hooks>(&trail);
    // A persistent element still gets every message, here after Shown.
    test.runtime().makePersistent(kept);
    test.frames(1);
    // Drops the lines from waking and the first frame, leaving only the messages under test.
    trail.clear();

    test.runtime().input().backKey();
    EXPECT_TRUE(trail.empty()) << "the back key waits for the next frame's input step";
    test.frames(1);
    // Unlike the back key, pausing calls the hooks directly: no frame runs between these calls and
    // the check.
    test.runtime().setPaused(true);
    test.runtime().setPaused(false);

    EXPECT_EQ(trail, (std::vector<std::string>{"Shown back", "Kept back", "Shown update", "Kept update",
                         "Shown paused", "Kept paused", "Shown resumed", "Kept resumed"}));
}

} // namespace
} // namespace engine::testing
