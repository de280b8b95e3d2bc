// Bodies under gravity, impulses and forces, resting contact, bodies moved by code and body types
// switched while running.

#include "tests/physics/PhysicsWorld.h"

#include "engine/physics/detail/BoxAccess.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <cmath>

namespace physics_test {
namespace {

using engine::physics::BoxAccess;

using BodyType = Rigidbody2D::BodyType;

TEST(Body, FallsUnderGravityStepByStep)
{
    PhysicsWorld world;
    Element& ball = world.add("Ball");
    auto& body = addBody(ball, BodyType::Dynamic);
    addCircle(ball, 10);

    world.runSteps(50);

    // Box2D integrates velocity first, then position: after k steps y = -g dt^2 k (k + 1) / 2.
    float expected = -981.0f * 0.02f * 0.02f * 50 * 51 / 2;
    EXPECT_NEAR(ball.worldPosition().y, expected, 0.5f);
    EXPECT_NEAR(ball.worldPosition().x, 0, 1e-3f);
    EXPECT_NEAR(body.velocity().y, -981, 1);
    EXPECT_NEAR(world.scene().physics().gravity().y, -981, 1e-3f);
}

TEST(Body, GravityScaleAndSceneGravityApply)
{
    PhysicsWorld world;
    world.scene().physics().setGravity({0, -200});
    Element& light = world.add("Light");
    addBody(light, BodyType::Dynamic, 0.5f);
    addCircle(light, 10);
    Element& floating = world.add("Floating", {100, 0});
    addBody(floating, BodyType::Dynamic, 0);
    addCircle(floating, 10);

    world.runSteps(10);

    EXPECT_NEAR(light.localPosition().y, -100.0f * 0.02f * 0.02f * 10 * 11 / 2, 0.05f);
    EXPECT_EQ(floating.localPosition(), (Vec2{100, 0}));
}

struct FloorCase {
    const char* name;
    bool withBody;
    BodyType type;
};

class RestingOnFloor : public testing::TestWithParam<FloorCase> { };

TEST_P(RestingOnFloor, BallSettlesAndHearsOneCollision)
{
    PhysicsWorld world;
    std::vector<std::string> ballLines;
    std::vector<std::string> floorLines;
    Element& floor = world.add("Floor", {0, -300});
    if (GetParam().withBody)
        addBody(floor, GetParam().type);
    auto& floorBox = addBox(floor, {600, 40});
    auto& floorHears = floor.add<ContactRecorder>(floorLines);
    Element& ball = world.add("Ball");
    auto& ballBody = addBody(ball, BodyType::Dynamic);
    auto& ballCircle = addCircle(ball, 20);
    auto& ballHears = ball.add<ContactRecorder>(ballLines);

    world.runSteps(150);

    EXPECT_NEAR(ball.worldPosition().y, -300 + 20 + 20, 1.5f);
    EXPECT_LT(ballBody.velocity().length(), 1.0f);
    EXPECT_EQ(floor.worldPosition(), (Vec2{0, -300}));
    ASSERT_EQ(ballHears.collisions.size(), 1u);
    ASSERT_EQ(floorHears.collisions.size(), 1u);

    const Collision2D& seenByBall = ballHears.collisions.front();
    EXPECT_EQ(seenByBall.collider, &floorBox);
    EXPECT_EQ(seenByBall.otherCollider, &ballCircle);
    EXPECT_NEAR(seenByBall.normal.x, 0, 1e-3f);
    EXPECT_NEAR(seenByBall.normal.y, 1, 1e-3f);
    EXPECT_NEAR(seenByBall.point.y, -280, 2);
    // Falling 260 px before the contact: about sqrt(2 g h) = 714 px/s downwards, ours minus the floor's.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, -714, 30);

    const Collision2D& seenByFloor = floorHears.collisions.front();
    EXPECT_EQ(seenByFloor.collider, &ballCircle);
    EXPECT_EQ(seenByFloor.otherCollider, &floorBox);
    EXPECT_NEAR(seenByFloor.normal.y, -1, 1e-3f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, 714, 30);
}

INSTANTIATE_TEST_SUITE_P(FloorKinds, RestingOnFloor,
                         testing::Values(FloorCase{"NoBody", false, BodyType::Static},
                                         FloorCase{"StaticBody", true, BodyType::Static},
                                         FloorCase{"KinematicBody", true, BodyType::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Body, CollidersOnChildrenAreFixturesOfTheBodyAbove)
{
    PhysicsWorld world;
    Element& floor = world.add("Floor", {0, -300});
    addBox(floor, {600, 40});
    Element& crate = world.add("Crate");
    auto& body = addBody(crate, BodyType::Dynamic);
    body.freezeRotation = true;
    body.mass = 3;
    Element& foot = world.add("Foot", {0, -50}, &crate);
    auto& footBox = addBox(foot, {40, 20});
    Element& head = world.add("Head", {0, 50}, &crate);
    addCircle(head, 10);

    world.runSteps(150);

    EXPECT_EQ(footBox.attachedBody(), &body);
    EXPECT_NEAR(BoxAccess::body(body)->GetMass(), 3, 1e-4f);
    // The foot (50 below the crate, 10 high to its bottom) stands on the floor's top at -280.
    EXPECT_NEAR(crate.worldPosition().y, -280 + 50 + 10, 2.5f);
    EXPECT_NEAR(foot.worldPosition().y, -280 + 10, 2.5f);
    EXPECT_EQ(foot.localPosition(), (Vec2{0, -50}));
}

struct ImpulseCase {
    const char* name;
    float mass;
    bool box;
    float size;
};

class Impulses : public testing::TestWithParam<ImpulseCase> { };

TEST_P(Impulses, VelocityChangeIsImpulseOverMassWhateverTheShape)
{
    PhysicsWorld world;
    Element& item = world.add("Item");
    auto& body = addConfigured<Rigidbody2D>(item, [&](Rigidbody2D& made) {
        made.mass = GetParam().mass;
        made.gravityScale = 0;
    });
    if (GetParam().box)
        addBox(item, {GetParam().size, GetParam().size});
    else
        addCircle(item, GetParam().size);

    body.addForce({300, -600}, Rigidbody2D::ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().x, 300 / GetParam().mass, 1e-2f);
    EXPECT_NEAR(body.velocity().y, -600 / GetParam().mass, 1e-2f);

    body.setVelocity({});
    body.addForce({1000, 0});
    world.runSteps(1);
    EXPECT_NEAR(body.velocity().x, 1000 / GetParam().mass * 0.02f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Impulses,
                         testing::Values(ImpulseCase{"SmallCircle", 1, false, 10},
                                         ImpulseCase{"HeavyBox", 2, true, 40},
                                         ImpulseCase{"LightBigCircle", 0.5f, false, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Body, MovedByCodeJumpsThereAndKeepsItsVelocity)
{
    PhysicsWorld world;
    Element& ball = world.add("Ball");
    auto& body = addBody(ball, BodyType::Dynamic, 0);
    addCircle(ball, 10);
    body.setVelocity({100, 0});
    world.runSteps(10);
    EXPECT_NEAR(ball.worldPosition().x, 20, 1e-3f);

    ball.setLocalPosition({500, 500});
    ball.setLocalRotation(30);
    world.runSteps(1);

    EXPECT_NEAR(ball.worldPosition().x, 502, 1e-3f);
    EXPECT_NEAR(ball.worldPosition().y, 500, 1e-3f);
    EXPECT_NEAR(ball.worldRotation(), 30, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 100, 1e-3f);
}

TEST(Body, CoinSlidesWhileKinematicThenFallsOnceDynamic)
{
    PhysicsWorld world;
    Element& container = world.add("Container", {0, 400});
    Element& coin = world.add("Coin", {}, &container);
    auto& body = addBody(coin, BodyType::Kinematic);
    addCircle(coin, 20);
    bool sliding = true;
    world.add("Slider").add<FixedStepper>([&](std::uint64_t) {
        if (sliding)
            coin.setLocalPosition(coin.localPosition() + Vec2{13, 0});
    });

    world.runSteps(20);
    EXPECT_NEAR(coin.worldPosition().y, 400, 1e-3f);
    EXPECT_NEAR(BoxAccess::body(body)->GetPosition().x * engine::kPixelsPerMeter, coin.worldPosition().x - 13, 1e-2f);

    sliding = false;
    float xAtDrop = coin.worldPosition().x;
    body.setBodyType(BodyType::Dynamic);
    world.runSteps(25);

    EXPECT_NEAR(coin.worldPosition().x, xAtDrop, 1e-2f);
    EXPECT_LT(coin.worldPosition().y, 400 - 100);
    EXPECT_NEAR(coin.localPosition().y, coin.worldPosition().y - 400, 1e-2f);
}

// A knife thrown up into a turning wheel: on meeting a piece's trigger it turns kinematic and becomes
// a child of that piece, then turns with the wheel without drifting from where it stuck.
TEST(Body, ThrownKnifeSticksAndTurnsWithTheWheel)
{
    PhysicsWorld world;
    std::vector<std::string> lines;
    Element& wheel = world.add("Wheel", {0, 300});
    for (int i = 0; i < 8; ++i) {
        Element& piece = world.add("Piece " + std::to_string(i + 1), {}, &wheel);
        piece.setLocalRotation(45.0f * static_cast<float>(i));
        Element& target = world.add("Target", {0, -150}, &piece);
        addBox(target, {100, 40}, true);
    }
    bool turning = true;
    world.add("Turning").add<FixedStepper>([&](std::uint64_t) {
        if (turning)
            wheel.rotate(-330 * 0.02f);
    });

    Element& knife = world.add("Knife", {0, -300});
    auto& body = addBody(knife, BodyType::Dynamic, 0);
    addBox(knife, {10, 60});
    auto& hears = knife.add<ContactRecorder>(lines, false);
    Element* stuckIn = nullptr;
    hears.onEnter = [&](Collider2D& other) {
        if (stuckIn)
            return;
        stuckIn = other.element().parent();
        body.setBodyType(BodyType::Kinematic);
        knife.setParent(stuckIn);
    };
    body.setVelocity({0, 900});

    world.runSteps(40);
    ASSERT_NE(stuckIn, nullptr);
    EXPECT_EQ(knife.parent(), stuckIn);
    EXPECT_EQ(body.velocity(), (Vec2{}));
    Vec2 localAtStick = knife.localPosition();
    float radius = (knife.worldPosition() - wheel.worldPosition()).length();
    float wheelAngle = wheel.worldRotation();

    world.runSteps(30);

    EXPECT_LT(wheel.worldRotation(), wheelAngle - 180);
    EXPECT_EQ(knife.localPosition(), localAtStick);
    EXPECT_NEAR((knife.worldPosition() - wheel.worldPosition()).length(), radius, 0.01f);

    turning = false;
    world.runSteps(1); // the body is put where the element now is
    Vec2 bodyAt{BoxAccess::body(body)->GetPosition().x * engine::kPixelsPerMeter,
                BoxAccess::body(body)->GetPosition().y * engine::kPixelsPerMeter};
    EXPECT_NEAR(bodyAt.x, knife.worldPosition().x, 0.01f);
    EXPECT_NEAR(bodyAt.y, knife.worldPosition().y, 0.01f);
    EXPECT_NEAR(BoxAccess::body(body)->GetAngle() * 180 / 3.14159265f, knife.worldRotation(), 0.01f);
}

// The targets on a turning wheel (colliders with no body above them) keep their fixtures while the
// wheel turns, each fixture where its target is; one put under a body moves over to that body, and a
// wheel that grows makes them anew at their new size.
TEST(Body, CollidersOnATurningWheelKeepTheirFixturesUntilTheyChangeBodyOrSize)
{
    PhysicsWorld world;
    Element& wheel = world.add("Wheel", {0, 300});
    std::vector<Element*> targets;
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 4; ++i) {
        Element& piece = world.add("Piece " + std::to_string(i + 1), {}, &wheel);
        piece.setLocalRotation(90.0f * static_cast<float>(i));
        targets.push_back(&world.add("Target", {0, -150}, &piece));
        boxes.push_back(&addBox(*targets.back(), {100, 40}, true));
    }
    bool turning = true;
    world.add("Turning").add<FixedStepper>([&](std::uint64_t) {
        if (turning)
            wheel.rotate(-330 * 0.02f);
    });
    world.runSteps(1);
    std::vector<const b2Fixture*> fixtures;
    for (const BoxCollider2D* box : boxes)
        fixtures.push_back(BoxAccess::fixture(*box));
    auto fixtureCentre = [](const BoxCollider2D& box) {
        b2Vec2 centre = BoxAccess::fixture(box)->GetAABB(0).GetCenter();
        return Vec2{centre.x * engine::kPixelsPerMeter, centre.y * engine::kPixelsPerMeter};
    };
    world.runSteps(25);
    turning = false;
    world.runSteps(1); // the holders are put where the targets now are
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(BoxAccess::fixture(*boxes[i]), fixtures[i]) << "target " << i;
        EXPECT_NEAR((fixtureCentre(*boxes[i]) - targets[i]->worldPosition()).length(), 0, 0.5f) << "target " << i;
    }

    Element& knife = world.add("Knife", {0, -300});
    auto& body = addBody(knife, Rigidbody2D::BodyType::Kinematic, 0);
    targets[0]->setParent(&knife);
    world.runSteps(1);
    EXPECT_EQ(BoxAccess::fixture(*boxes[0])->GetBody(), BoxAccess::body(body));

    float width = BoxAccess::fixture(*boxes[1])->GetAABB(0).GetExtents().Length();
    wheel.setLocalScale({2, 2});
    world.runSteps(1);
    EXPECT_NEAR(BoxAccess::fixture(*boxes[1])->GetAABB(0).GetExtents().Length(), 2 * width, 0.05f * width);
}

struct CarryCase {
    const char* name;
    Vec2 platformSize;
    Vec2 platformStart;
    Vec2 movePerStep;
    Vec2 crateFromPlatform; // where the crate stays against the platform while carried or pushed
};

class KinematicCarry : public testing::TestWithParam<CarryCase> { };

// A kinematic platform moved by code 5 px each fixed step carries a crate resting on it up (a claw
// lifting a prize); a kinematic arm moved the same way sideways pushes a crate along a floor. Either
// way the crate keeps to the mover and moves at its speed, 250 px/s: it is carried, not shoved out of
// an overlap. The mover changes its element after the physics step, so its body trails it by one move.
TEST_P(KinematicCarry, DynamicCrateMovesWithTheKinematicBody)
{
    const CarryCase& param = GetParam();
    PhysicsWorld world;
    Element& floor = world.add("Floor", {0, -400});
    addBox(floor, {1000, 20}); // top at -390
    Element& mover = world.add("Mover", param.platformStart);
    addBody(mover, BodyType::Kinematic);
    addBox(mover, param.platformSize);
    Element& crate = world.add("Crate", {0, -370});
    auto& crateBody = addBody(crate, BodyType::Dynamic);
    crateBody.freezeRotation = true;
    addBox(crate, {40, 40});
    world.runSteps(30);
    ASSERT_NEAR(crate.worldPosition().y, -370, 1.5f) << "the crate rests before the mover starts";

    bool moving = true;
    world.add("Lift").add<FixedStepper>([&](std::uint64_t) {
        if (moving)
            mover.setLocalPosition(mover.localPosition() + param.movePerStep);
    });
    world.runSteps(40);

    Vec2 moverBody = mover.worldPosition() - param.movePerStep;
    EXPECT_NEAR(mover.worldPosition().x, param.platformStart.x + 40 * param.movePerStep.x, 1e-3f);
    EXPECT_NEAR(mover.worldPosition().y, param.platformStart.y + 40 * param.movePerStep.y, 1e-3f);
    EXPECT_NEAR(crate.worldPosition().x, moverBody.x + param.crateFromPlatform.x, 2.5f);
    EXPECT_NEAR(crate.worldPosition().y, moverBody.y + param.crateFromPlatform.y, 2.5f);
    Vec2 moverSpeed = param.movePerStep * (1 / 0.02f);
    EXPECT_NEAR(crateBody.velocity().x, moverSpeed.x, 15);
    EXPECT_NEAR(crateBody.velocity().y, moverSpeed.y, 15);

    moving = false;
    world.runSteps(1);
    EXPECT_EQ(mover.worldPosition(), moverBody + param.movePerStep) << "the mover stops where code put it";
}

INSTANTIATE_TEST_SUITE_P(
    Movers, KinematicCarry,
    // The platform's top is the crate's bottom (-390); the arm's right side touches the crate's left.
    testing::Values(CarryCase{"PlatformLiftsACrate", {300, 20}, {0, -400}, {0, 5}, {0, 30}},
                    CarryCase{"ArmPushesACrate", {20, 60}, {-30, -355}, {5, 0}, {30, -15}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
