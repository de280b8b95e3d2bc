// Contact handlers that destroy, deactivate or disable things, bodies switched off and on, and
// colliders leaving the world while they touch: nothing dangles and every exit is owed exactly once.

#include "tests/physics/PhysicsWorld.h"

#include "engine/physics/detail/BoxAccess.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace physics_test {
namespace {

using engine::physics::BoxAccess;

using BodyType = Rigidbody2D::BodyType;

// Named from the ball's side, since the ball's recorder runs the handler: self is the ball and
// other is the floor.
enum class Action { DestroySelf, DestroyOther, DeactivateSelf, DeactivateOther, DisableOwnCollider, DestroyBoth };

// The two remains flags say whether the scene can still find the element, and a deactivated one
// still counts as found. ballKeepsFalling is false both when the ball is gone and when it is
// switched off where it hit.
struct ActionCase {
    const char* name;
    Action action;
    bool ballRemains;
    bool floorRemains;
    bool ballKeepsFalling;
};

class ActingOnCollision : public testing::TestWithParam<ActionCase> { };

TEST_P(ActingOnCollision, HandlerMayDestroyOrSwitchOffEitherSide)
{
    const ActionCase& param = GetParam();
    PhysicsWorld world;
    std::vector<std::string> lines;
    Element& floor = world.add("Floor", {0, -300});
    addBox(floor, {600, 40});
    floor.add<ContactRecorder>(lines);
    Element& ball = world.add("Ball");
    addBody(ball, BodyType::Dynamic);
    auto& circle = addCircle(ball, 20);
    auto& hears = ball.add<ContactRecorder>(lines);
    hears.onCollision = [&](const Collision2D& collision) {
        // In a Collision2D, collider belongs to the other side, so here it is the floor's box.
        Element& other = collision.collider->element();
        switch (param.action) {
        case Action::DestroySelf: ball.destroy(); break;
        case Action::DestroyOther: other.destroy(); break;
        case Action::DeactivateSelf: ball.setActive(false); break;
        case Action::DeactivateOther: other.setActive(false); break;
        case Action::DisableOwnCollider: circle.setEnabled(false); break;
        case Action::DestroyBoth:
            other.destroy();
            ball.destroy();
            break;
        }
    };

    // The ball needs about 36 steps to fall the 260 px to contact, which leaves most of the 120
    // for it to drop past the floor once that is out of the way.
    world.runSteps(120);

    EXPECT_EQ(world.scene().find("Ball") != nullptr, param.ballRemains);
    EXPECT_EQ(world.scene().find("Floor") != nullptr, param.floorRemains);
    // The reference to the ball may be read only in these cases, because in others the ball has
    // been destroyed. The limit of -500 lies well below the floor's underside at -320.
    if (param.ballKeepsFalling) {
        EXPECT_LT(ball.worldPosition().y, -500);
    }
    // The ball heard its collision once; the floor heard it too unless the ball switched it off first.
    std::size_t heardByBall = std::count_if(lines.begin(), lines.end(),
                                            [](const std::string& line) { return line.ends_with("collision Floor"); });
    // Both recorders write to the same list, but the floor's lines name Ball, so this counts the
    // ball's alone. Matching the end of a line skips the step number at its front.
    EXPECT_EQ(heardByBall, 1u);
    // A collider without a Rigidbody2D still needs a Box2D body to hold its fixture, so the floor
    // counts as one. An inactive element has none, while disabling just the ball's collider leaves
    // its body in place: DisableOwnCollider expects 2, DeactivateSelf 1 and DestroyBoth 0.
    std::size_t bodies = BoxAccess::world(world.scene().physics()).GetBodyCount();
    EXPECT_EQ(bodies, (param.ballRemains && param.action != Action::DeactivateSelf ? 1u : 0u)
                          + (param.floorRemains && param.action != Action::DeactivateOther ? 1u : 0u));
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActingOnCollision,
    testing::Values(ActionCase{"DestroySelf", Action::DestroySelf, false, true, false},
                    ActionCase{"DestroyOther", Action::DestroyOther, true, false, true},
                    ActionCase{"DeactivateSelf", Action::DeactivateSelf, true, true, false},
                    ActionCase{"DeactivateOther", Action::DeactivateOther, true, true, true},
                    ActionCase{"DisableOwnCollider", Action::DisableOwnCollider, true, true, true},
                    ActionCase{"DestroyBoth", Action::DestroyBoth, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A gate that takes away whatever enters it: the ball hears nothing, the gate hears enter then exit.
TEST(ContactLifetime, TriggerHandlerDeactivatingTheOtherOwesItsExitAtOnce)
{
    PhysicsWorld world;
    std::vector<std::string> gateLines;
    std::vector<std::string> ballLines;
    Element& gate = world.add("Gate");
    addBox(gate, {100, 300}, true);
    auto& gateHears = gate.add<ContactRecorder>(gateLines);
    Element& ball = world.add("Ball", {-200, 0});
    // At 300 px/s the ball moves 6 px a step. Its right side starts at -190 and the gate begins at
    // -50, so 23 moves leave it short at -52 and the 24th takes it in to -46.
    addBody(ball, BodyType::Dynamic, 0).setVelocity({300, 0});
    addCircle(ball, 10);
    ball.add<ContactRecorder>(ballLines);
    gateHears.onEnter = [&](Collider2D& other) { other.element().setActive(false); };

    world.runSteps(60);

    // The exit carries the same step number as the enter: deactivating the ball inside the handler
    // ends the contact in that step and doesn't wait for the next. The ball is already inactive
    // when its own turn comes, so it records nothing.
    EXPECT_EQ(gateLines, (std::vector<std::string>{"24 enter Ball", "24 exit Ball"}));
    EXPECT_TRUE(ballLines.empty());
}

TEST(ContactLifetime, DestroyedTriggerOwesExitsToTheOtherSideOnly)
{
    PhysicsWorld world;
    std::vector<std::string> gateLines;
    std::vector<std::string> itemLines;
    Element& gate = world.add("Gate");
    addBox(gate, {100, 100}, true);
    gate.add<ContactRecorder>(gateLines, false);
    Element& item = world.add("Item");
    addBody(item, BodyType::Kinematic);
    addCircle(item, 10);
    item.add<ContactRecorder>(itemLines, false);
    world.runSteps(3);

    gate.destroy(); // at the end of the next frame
    world.runSteps(3);

    // Three steps ran before the destroy, giving an enter and two stays. How many more stays
    // follow depends on when the frame ends, so the total isn't fixed here.
    ASSERT_GE(gateLines.size(), 3u);
    EXPECT_EQ(gateLines.front(), "enter Item");
    // Apart from the enter, the gate's lines are all stays: as the side being destroyed, it gets
    // no exit.
    EXPECT_EQ(std::count(gateLines.begin(), gateLines.end(), "stay Item"), std::ssize(gateLines) - 1);
    std::vector<std::string> expectedItem{"enter Gate"};
    // The item's expected lines are built from the gate's count, as both sides hear the same
    // steps. The item then has one line more, its exit.
    expectedItem.insert(expectedItem.end(), gateLines.size() - 1, "stay Gate");
    expectedItem.push_back("exit Gate");
    EXPECT_EQ(itemLines, expectedItem);
    // The item's body is what is left. The one that held the gate's fixture must go with the gate.
    EXPECT_EQ(BoxAccess::world(world.scene().physics()).GetBodyCount(), 1);
}

TEST(ContactLifetime, SwitchedOffBodyLeavesItsCollidersStaticUntilSwitchedOn)
{
    PhysicsWorld world;
    Element& ball = world.add("Ball");
    auto& body = addBody(ball, BodyType::Dynamic);
    auto& circle = addCircle(ball, 10);
    world.runSteps(10);
    float yWhenOff = ball.worldPosition().y;

    // Switching off the body doesn't take the circle out of the world. Its fixture moves to a
    // static body, so it can still be hit but no longer falls, and the height can be compared
    // exactly.
    body.setEnabled(false);
    world.runSteps(10);
    EXPECT_EQ(ball.worldPosition().y, yWhenOff);
    EXPECT_EQ(circle.attachedBody(), nullptr);
    ASSERT_NE(BoxAccess::fixture(circle), nullptr);
    EXPECT_EQ(BoxAccess::fixture(circle)->GetBody()->GetType(), b2_staticBody);

    body.setEnabled(true);
    // Checked before a step runs: the fixture must be back on its own body by the time setEnabled
    // returns.
    EXPECT_EQ(circle.attachedBody(), &body);
    EXPECT_EQ(BoxAccess::fixture(circle)->GetBody(), BoxAccess::body(body));
    world.runSteps(10);
    // Ten steps from rest fall about 21.6 px (981 * 0.02 * 0.02 * 55), so the limit of 10 holds
    // whether or not the earlier speed was kept.
    EXPECT_LT(ball.worldPosition().y, yWhenOff - 10);
}

TEST(ContactLifetime, InstantiatedCopiesGetTheirOwnBodiesAndImpulsesAct)
{
    PhysicsWorld world;
    world.registry.add<Rigidbody2D>();
    world.registry.add<CircleCollider2D>();
    Element& prefab = world.add("Prefab", {0, 500});
    // Deactivated before the body is added, so the prefab never enters the world, which the last
    // check relies on.
    prefab.setActive(false);
    addBody(prefab, BodyType::Dynamic, 0).mass = 2;
    addCircle(prefab, 10);

    Element& container = world.add("Container");
    Element& copy = world.scene().instantiate(prefab, &container);
    // The copy is switched on before its Box2D body is looked for, and that body must exist at
    // once, without a step.
    copy.setActive(true);
    auto* body = copy.get<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(BoxAccess::body(*body), nullptr);
    body->addForce({0, -400}, Rigidbody2D::ForceMode::Impulse);
    // The copied mass of 2 turns the impulse of -400 into -200 px/s at once. With the default mass
    // the speed would tell that the field was lost.
    EXPECT_NEAR(body->velocity().y, -200, 1e-3f);
    world.runSteps(5);
    // Five steps are 0.1 s, and with no gravity the copy drops 20 px from 500 to 480.
    EXPECT_NEAR(copy.worldPosition().y, 500 - 200 * 0.1f, 1e-2f);
    EXPECT_EQ(BoxAccess::body(*prefab.get<Rigidbody2D>()), nullptr); // inactive: never in the world
}

TEST(ContactLifetime, TearingDownTheSceneWithContactsInFlightIsSilent)
{
    // Declared before the world, so the recorders can still write to it while the world is torn
    // down.
    std::vector<std::string> lines;
    auto world = std::make_unique<PhysicsWorld>();
    Element& gate = world->add("Gate");
    addBox(gate, {100, 100}, true);
    gate.add<ContactRecorder>(lines);
    for (int i = 0; i < 5; ++i) {
        // The centres run from -40 to 40 in steps of 20. With a radius of 8 neighbours stay 4 px
        // apart and the outer ones end at 48, inside the gate's 50, so items meet the gate but not
        // one another.
        Element& item = world->add("Item", {-40 + 20.0f * static_cast<float>(i), 0});
        addBody(item, BodyType::Dynamic, 0);
        addCircle(item, 8);
        item.add<ContactRecorder>(lines);
    }
    world->runSteps(3);
    std::size_t heard = lines.size();
    // Five contacts, heard by both sides, in three steps: one enter and two stays for each
    // listener, 30 lines in all.
    EXPECT_EQ(heard, 5u * 2 * 3);

    // The world goes while all five contacts are open, and no exit may be reported to recorders
    // that are being destroyed with it.
    world.reset();
    EXPECT_EQ(lines.size(), heard);
}

} // namespace
} // namespace physics_test
