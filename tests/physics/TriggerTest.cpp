// Triggers: enter, stay on every fixed step, exit, for any pair of body types, including colliders
// with no body that code moves (a wheel's pins under a fixed pointer), and counting what rests inside
// a catch area.

#include "tests/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

std::vector<std::string> without(const std::vector<std::string>& lines, std::string_view word)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.find(word) == std::string::npos)
            kept.push_back(line);
    }
    return kept;
}

enum class Mover { Dynamic, Kinematic, MovedByCode };

struct PassCase {
    const char* name;
    Mover mover;
    bool ballIsTrigger;
    bool gateIsTrigger;
};

class PassingThrough : public testing::TestWithParam<PassCase> { };

// A ball of radius 10 crosses a 100 px wide gate at 6 px per fixed step: after step k it is at
// x = -200 + 6k, so it overlaps from step 24 (x = -56) to step 43 (x = 58), both well clear of the
// edges.
TEST_P(PassingThrough, EnterOnceStayEachStepExitOnce)
{
    const PassCase& param = GetParam();
    PhysicsWorld world;
    std::vector<std::string> gateLines;
    std::vector<std::string> ballLines;
    Element& gate = world.add("Gate");
    addBox(gate, {100, 300}, param.gateIsTrigger);
    gate.add<ContactRecorder>(gateLines);

    Element& ball = world.add("Ball", {-200, 0});
    if (param.mover == Mover::MovedByCode) {
        ball.setLocalPosition({-194, 0});
        world.add("Mover").add<FixedStepper>([&](std::uint64_t step) {
            ball.setLocalPosition({-200 + 6.0f * static_cast<float>(step + 1), 0});
        });
    } else {
        auto& body = addBody(ball, param.mover == Mover::Dynamic ? BodyType::Dynamic : BodyType::Kinematic, 0);
        body.setVelocity({300, 0});
    }
    addCircle(ball, 10, param.ballIsTrigger);
    ball.add<ContactRecorder>(ballLines);

    world.runSteps(60);

    auto expected = [](const std::string& other) {
        std::vector<std::string> lines{"24 enter " + other};
        for (int step = 25; step <= 43; ++step)
            lines.push_back(std::to_string(step) + " stay " + other);
        lines.push_back("44 exit " + other);
        return lines;
    };
    EXPECT_EQ(gateLines, expected("Ball"));
    EXPECT_EQ(ballLines, expected("Gate"));
    float stepsAhead = param.mover == Mover::MovedByCode ? 1 : 0; // the mover places it for the next step
    EXPECT_NEAR(ball.worldPosition().x, -200 + 6 * (60 + stepsAhead), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    BodyTypes, PassingThrough,
    testing::Values(PassCase{"DynamicBallThroughTrigger", Mover::Dynamic, false, true},
                    PassCase{"KinematicBallThroughTrigger", Mover::Kinematic, false, true},
                    PassCase{"BodylessBallMovedByCode", Mover::MovedByCode, false, true},
                    PassCase{"DynamicTriggerThroughSolid", Mover::Dynamic, true, false},
                    PassCase{"BodylessTriggerThroughSolid", Mover::MovedByCode, true, false},
                    PassCase{"TwoTriggersCountOncePerSide", Mover::Dynamic, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Trigger, TwoSolidBodylessCollidersNeverReport)
{
    PhysicsWorld world;
    std::vector<std::string> lines;
    Element& a = world.add("A");
    addBox(a, {100, 100});
    a.add<ContactRecorder>(lines);
    Element& b = world.add("B", {20, 0});
    addBox(b, {100, 100});
    world.runSteps(5);
    EXPECT_TRUE(lines.empty());
}

class WheelPins : public testing::TestWithParam<bool> { };

// Eight pieces turn with the wheel (its rotation set by code each fixed step); each carries a pin
// tagged "PinPoint". The pointer's trigger stands at -90 degrees from piece 0's direction, so the pins
// pass it in the order 7, 0, 1, ..., 6 while the wheel turns clockwise.
TEST_P(WheelPins, EachPinEntersAndExitsThePointerOncePerPass)
{
    bool kinematicPins = GetParam();
    PhysicsWorld world;
    std::vector<std::string> pointerLines;
    std::map<std::string, std::vector<std::string>> pinLines;
    Element& wheel = world.add("Wheel");
    wheel.setLocalRotation(-20);
    for (int i = 0; i < 8; ++i) {
        Element& piece = world.add("Piece " + std::to_string(i + 1), {}, &wheel);
        piece.setLocalRotation(45.0f * static_cast<float>(i));
        Element& pin = world.add("Pin " + std::to_string(i + 1), {0, 200}, &piece);
        pin.setTag("PinPoint");
        if (kinematicPins)
            addBody(pin, BodyType::Kinematic);
        addCircle(pin, 8);
        pin.add<ContactRecorder>(pinLines[pin.name()], false);
    }
    Element& pointer = world.add("Pointer", {200, 0});
    addBox(pointer, {10, 30}, true);
    pointer.add<ContactRecorder>(pointerLines, false);
    world.add("Spinner").add<FixedStepper>([&](std::uint64_t step) {
        wheel.setLocalRotation(-20 - 3.0f * static_cast<float>(step)); // a full turn in 120 steps
    });

    world.runSteps(121);

    std::vector<std::string> expected;
    for (int pin : {8, 1, 2, 3, 4, 5, 6, 7}) {
        expected.push_back("enter Pin " + std::to_string(pin));
        expected.push_back("exit Pin " + std::to_string(pin));
    }
    EXPECT_EQ(without(pointerLines, "stay"), expected);
    EXPECT_GE(std::count_if(pointerLines.begin(), pointerLines.end(),
                            [](const std::string& line) { return line.starts_with("stay"); }),
              8 * 2);
    for (auto& [pin, lines] : pinLines)
        EXPECT_EQ(without(lines, "stay"), (std::vector<std::string>{"enter Pointer", "exit Pointer"})) << pin;
}

INSTANTIATE_TEST_SUITE_P(PinBodies, WheelPins, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "KinematicPins" : "BodylessPins"; });

// Counts, on an item, the fixed steps in which it stayed inside the "clawInside" area, and marks it
// counted the first time, as a claw machine's prize does.
class CatchCounter final : public engine::Component {
    PILLOWICK_COMPONENT(CatchCounter)
public:
    void onTriggerStay(Collider2D& other) override
    {
        if (!other.element().compareTag("clawInside"))
            return;
        counted = true;
        ++stays;
    }
    void onTriggerExit(Collider2D& other) override
    {
        if (other.element().compareTag("clawInside"))
            ++exits;
    }
    bool counted = false;
    int stays = 0;
    int exits = 0;
};

TEST(Trigger, CatchAreaCountsTheItemsRestingInsideAndDisablingItExitsThem)
{
    PhysicsWorld world;
    Element& box = world.add("Box", {0, -300});
    addBox(box, {900, 40});
    std::vector<CatchCounter*> items;
    for (float x : {-300.0f, -150.0f, 0.0f, 150.0f, 300.0f}) {
        Element& item = world.add("Item", {x, -240});
        addBody(item, BodyType::Dynamic);
        addCircle(item, 15);
        addCircle(item, 16, true);
        items.push_back(&item.add<CatchCounter>());
    }
    Element& catchArea = world.add("ClawInside", {0, -200});
    catchArea.setTag("clawInside");
    auto& area = addConfigured<PolygonCollider2D>(catchArea, [](PolygonCollider2D& polygon) {
        polygon.points = {-200, -100, 200, -100, 200, 100, -200, 100};
        polygon.isTrigger = true;
        polygon.setEnabled(false);
    });

    world.runSteps(100); // the items settle; the area is off
    for (CatchCounter* item : items)
        EXPECT_FALSE(item->counted);

    area.setEnabled(true);
    world.runSteps(50);
    std::vector<bool> counted;
    for (CatchCounter* item : items)
        counted.push_back(item->counted);
    EXPECT_EQ(counted, (std::vector<bool>{false, true, true, true, false}));
    // Enter on the first step, then a stay per step for each of the item's two colliders.
    for (CatchCounter* item : items)
        EXPECT_EQ(item->stays, item->counted ? 49 * 2 : 0);

    area.setEnabled(false);
    for (CatchCounter* item : items)
        EXPECT_EQ(item->exits, item->counted ? 2 : 0);
    int staysBefore = items[2]->stays;
    world.runSteps(10);
    EXPECT_EQ(items[2]->stays, staysBefore);
    EXPECT_EQ(items[2]->exits, 2);
}

TEST(Trigger, AreaMovedOverRestingItemsByCodeFindsThem)
{
    PhysicsWorld world;
    Element& floor = world.add("Floor", {0, -300});
    addBox(floor, {900, 40});
    Element& item = world.add("Item", {0, -265});
    addBody(item, BodyType::Dynamic);
    addCircle(item, 15);
    std::vector<std::string> lines;
    item.add<ContactRecorder>(lines, false);
    world.runSteps(120); // asleep by now
    ASSERT_TRUE(without(lines, "collision").empty());

    Element& claw = world.add("Claw", {0, 200});
    addBox(claw, {60, 60}, true);
    world.add("Lowering").add<FixedStepper>([&](std::uint64_t) {
        if (claw.localPosition().y > -250)
            claw.setLocalPosition(claw.localPosition() - Vec2{0, 15});
    });
    world.runSteps(60);

    ASSERT_FALSE(without(lines, "collision").empty());
    EXPECT_EQ(without(lines, "collision").front(), "enter Claw");
}

} // namespace
} // namespace physics_test
