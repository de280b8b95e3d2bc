// Collider outlines: offsets, element rotation and scale, polygons, shapes changed while running, and
// outlines Box2D would reject (which warn once and take no part).

#include "tests/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace physics_test {
namespace {

using BodyType = Rigidbody2D::BodyType;

// A small bodyless trigger probe at `at`, recording what it meets.
std::vector<std::string>& probe(PhysicsWorld& world, Vec2 at, std::vector<std::string>& lines)
{
    // The circle reaches 2 px around the point, so the positions in the tests keep more than that
    // from any edge they must not touch. Being a trigger, the probe reports an overlap even though
    // neither side has a body.
    Element& element = world.add("Probe", at);
    addCircle(element, 2, true);
    // Passing false leaves the step number out of the recorded lines, so they can be compared as
    // plain text such as "enter Holder".
    element.add<ContactRecorder>(lines, false);
    return lines;
}

struct PlacementCase {
    const char* name;
    float rotation;
    Vec2 scale;
    Vec2 offset;
    Vec2 inside;  // a world point the box covers
    Vec2 outside; // one it would cover without the transform
};

class BoxPlacement : public testing::TestWithParam<PlacementCase> { };

// The rotation sits on the parent and the scale on the holder, so the box is placed right only if
// the transforms of both elements are combined with its own offset.
TEST_P(BoxPlacement, BoxSitsWhereItsElementDrawsIt)
{
    const PlacementCase& param = GetParam();
    PhysicsWorld world;
    Element& parent = world.add("Parent", {100, 0});
    parent.setLocalRotation(param.rotation);
    Element& holder = world.add("Holder", {}, &parent);
    holder.setLocalScale(param.scale);
    addConfigured<BoxCollider2D>(holder, [&](BoxCollider2D& box) {
        box.size = {40, 20};
        box.offset = param.offset;
        box.isTrigger = true;
    });
    std::vector<std::string> inside;
    std::vector<std::string> outside;
    probe(world, param.inside, inside);
    probe(world, param.outside, outside);

    world.runSteps(1);

    EXPECT_EQ(inside, (std::vector<std::string>{"enter Holder"}));
    EXPECT_TRUE(outside.empty());
}

// RotatedWithOffset turns the offset (50, 0) into (0, 50), so the box is centred on (100, 50) and
// covers y 30 to 70, which takes in (100, 65). ScaledWide reaches x 40 to 160 but still just 10
// up, so (100, 25) would be hit if the 3 also stretched the height. ScaledOffset doubles the
// offset as well as the size: centre 160, covering 120 to 200. With the offset left at 30 the box
// would cover 90 to 170 and wrongly meet the probe at 100.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BoxPlacement,
    testing::Values(PlacementCase{"Offset", 0, {1, 1}, {50, 0}, {165, 0}, {100, 0}},
                    PlacementCase{"RotatedWithOffset", 90, {1, 1}, {50, 0}, {100, 65}, {165, 0}},
                    PlacementCase{"ScaledWide", 0, {3, 1}, {}, {155, 0}, {100, 25}},
                    PlacementCase{"ScaledOffset", 0, {2, 2}, {30, 0}, {195, 0}, {100, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColliderShape, CircleRadiusFollowsTheLargestScale)
{
    PhysicsWorld world;
    Element& ball = world.add("Ball");
    // The larger factor is on y while both probes lie along x, so the near one is met only if 2.5
    // sets the radius in all directions: 10 becomes 25. The probe at 23 begins at 21 and overlaps,
    // the one at 28 begins at 26 and misses by 1 px.
    ball.setLocalScale({1, 2.5f});
    addCircle(ball, 10, true);
    std::vector<std::string> near;
    std::vector<std::string> far;
    probe(world, {23, 0}, near);
    probe(world, {28, 0}, far);
    world.runSteps(1);
    EXPECT_EQ(near, (std::vector<std::string>{"enter Ball"}));
    EXPECT_TRUE(far.empty());
}

TEST(ColliderShape, PolygonFloorHoldsABall)
{
    PhysicsWorld world;
    Element& floor = world.add("Floor", {0, -300});
    addConfigured<PolygonCollider2D>(floor, [](PolygonCollider2D& polygon) {
        // Points are a flat list of x, y pairs relative to the element, so these ten values make
        // five corners. The outline must still be accepted with three of them in one line.
        polygon.points = {-300, -20, 0, -20, 300, -20, 300, 20, -300, 20}; // (0, -20) is on an edge
    });
    Element& ball = world.add("Ball", {200, 0});
    addBody(ball, BodyType::Dynamic).freezeRotation = true;
    addCircle(ball, 20);
    world.runSteps(150);
    // The floor's top is 20 above its centre at -300, and the ball's centre rests its radius of 20
    // above that, at -260.
    EXPECT_NEAR(ball.worldPosition().y, -300 + 20 + 20, 1.5f);
}

TEST(ColliderShape, ResizedTriggerReachesWhatItNowCovers)
{
    PhysicsWorld world;
    Element& gate = world.add("Gate");
    auto& box = addBox(gate, {10, 10}, true);
    std::vector<std::string> lines;
    gate.add<ContactRecorder>(lines, false);
    Element& item = world.add("Item", {100, 0});
    addCircle(item, 10);
    // The gate reaches 5 px from the origin and the item begins at 90, so nothing is heard. At a
    // width of 300 the gate reaches 150 and covers the item.
    world.runSteps(2);
    EXPECT_TRUE(lines.empty());

    box.size = {300, 10};
    // A changed size takes effect with the next step, without adding the collider again.
    world.runSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Item"}));

    // The overlap that began while the gate was a trigger is still open, so the change must close
    // it with an exit.
    box.isTrigger = false; // now two solid bodyless colliders: nothing more to report
    world.runSteps(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"enter Item", "exit Item"}));
}

struct BadShapeCase {
    const char* name;
    std::function<void(Element&)> add;
};

class BadShapes : public testing::TestWithParam<BadShapeCase> { };

TEST_P(BadShapes, WarnOnceAndTakeNoPart)
{
    PhysicsWorld world;
    Element& floor = world.add("Floor", {0, -100});
    GetParam().add(floor);
    Element& ball = world.add("Ball");
    addBody(ball, BodyType::Dynamic);
    addCircle(ball, 10);

    world.runSteps(40);

    EXPECT_LT(ball.worldPosition().y, -200); // fell through
    // Counts warnings that carry the element's quoted name, so other log lines can't change the
    // result.
    std::size_t warnings = std::count_if(world.log.lines().begin(), world.log.lines().end(), [](const auto& line) {
        return line.level == engine::LogLine::Level::Warning && line.text.find("\"Floor\"") != std::string::npos;
    });
    EXPECT_EQ(warnings, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, BadShapes,
    testing::Values(BadShapeCase{"FlatBox", [](Element& e) { addBox(e, {600, 0}); }},
                    BadShapeCase{"ZeroRadius", [](Element& e) { addCircle(e, 0); }},
                    BadShapeCase{"ZeroScale",
                                 [](Element& e) {
                                     // The box itself is valid here. It is the scale that shrinks
                                     // it to nothing, so the check has to look at the outline
                                     // after scaling.
                                     e.setLocalScale({0, 0});
                                     addBox(e, {600, 40});
                                 }},
                    BadShapeCase{"TwoPoints",
                                 [](Element& e) {
                                     addConfigured<PolygonCollider2D>(
                                         e, [](PolygonCollider2D& p) { p.points = {-300, 0, 300, 0}; });
                                 }},
                    BadShapeCase{"Collinear",
                                 [](Element& e) {
                                     // Three distinct points pass a check on their number, but
                                     // they enclose no area.
                                     addConfigured<PolygonCollider2D>(
                                         e, [](PolygonCollider2D& p) { p.points = {-300, 0, 0, 0, 300, 0}; });
                                 }},
                    BadShapeCase{"OddValues",
                                 [](Element& e) {
                                     // Five values are two whole points and an x without its y.
                                     addConfigured<PolygonCollider2D>(
                                         e, [](PolygonCollider2D& p) { p.points = {-300, 0, 300, 0, 0}; });
                                 }},
                    BadShapeCase{"NineCorners",
                                 [](Element& e) {
                                     addConfigured<PolygonCollider2D>(e, [](PolygonCollider2D& p) {
                                         // Nine corners 40 degrees apart close a full circle of
                                         // radius 300. The outline is convex and has area, and
                                         // fails just because Box2D polygons take at most eight
                                         // vertices.
                                         for (int i = 0; i < 9; ++i) {
                                             Vec2 corner = engine::rotated({300, 0}, 40.0f * static_cast<float>(i));
                                             p.points.push_back(corner.x);
                                             p.points.push_back(corner.y);
                                         }
                                     });
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace physics_test
