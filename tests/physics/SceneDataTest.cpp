// Physics from scene data: the field names a scene file uses for bodies and colliders, and the scene's
// gravity, loaded through the runtime as the game loads its scenes.

#include "tests/physics/PhysicsWorld.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/detail/BoxAccess.h"

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace physics_test {
namespace {

using engine::physics::BoxAccess;

// The heights decide whether the coin arrives in time. The circle's lowest point starts at 100 + 2
// - 12 = 90 and the trigger box's top edge is at -200 + 15 = -185, which leaves 275 to fall.
// Changing a position, the radius, the box size or the gravity also changes how many steps the
// test needs.
constexpr const char* kSlotScene = R"({
  "name": "Slots",
  "gravity": [0, -500],
  "elements": [
    {"name": "Coin", "position": [0, 100],
     "components": [
       {"type": "Rigidbody2D", "bodyType": 2, "gravityScale": 2, "mass": 3, "linearDamping": 0.5,
        "angularDamping": 1, "freezeRotation": true, "bullet": true},
       {"type": "CircleCollider2D", "radius": 12, "offset": [0, 2], "friction": 0.1, "bounciness": 0.3}
     ]},
    {"name": "Slot", "tag": "Slot03", "position": [0, -200],
     "components": [
       {"type": "BoxCollider2D", "isTrigger": true, "size": [80, 30]},
       {"type": "PolygonCollider2D", "points": [-40, -15, 40, -15, 0, 15], "offset": [0, -40]}
     ]}
  ]
})";

// The process id in the name keeps test processes that run at the same time apart, so the clean-up
// of one cannot remove the scene of another.
class SceneDirectory {
public:
    SceneDirectory()
        : path_(std::filesystem::temp_directory_path()
                / ("pillowick-physics-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so a later load finds the whole text.
        std::ofstream(path_ / "Slots.json") << kSlotScene;
    }
    ~SceneDirectory() { std::filesystem::remove_all(path_); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(SceneData, BodiesAndCollidersReadTheirFieldsAndTheSceneItsGravity)
{
    SceneDirectory directory;
    PhysicsWorld world(directory.path());
    // Must come before the load: the world's registry starts empty, and the scene names its
    // components by type.
    engine::registerEngineComponents(world.registry);
    ASSERT_TRUE(world.runtime().loadSceneNow("Slots"));

    EXPECT_EQ(world.scene().physics().gravity(), (Vec2{0, -500}));
    Element* coin = world.scene().find("Coin");
    ASSERT_NE(coin, nullptr);
    auto* body = coin->get<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType, Rigidbody2D::BodyType::Dynamic);
    EXPECT_EQ(body->gravityScale, 2);
    EXPECT_EQ(body->mass, 3);
    EXPECT_EQ(body->linearDamping, 0.5f);
    EXPECT_EQ(body->angularDamping, 1);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_TRUE(body->bullet);
    auto* circle = coin->get<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 12);
    EXPECT_EQ(circle->offset, (Vec2{0, 2}));
    EXPECT_EQ(circle->friction, 0.1f);
    EXPECT_EQ(circle->bounciness, 0.3f);

    Element* slot = world.scene().find("Slot");
    ASSERT_NE(slot, nullptr);
    auto* box = slot->get<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, (Vec2{80, 30}));
    auto* polygon = slot->get<PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->points, (std::vector<float>{-40, -15, 40, -15, 0, 15}));

    // The coin falls at twice the scene's gravity into the slot's trigger, and the runtime's fixed
    // steps are what moves it.
    std::vector<std::string> lines;
    coin->add<ContactRecorder>(lines, false);
    world.runSteps(40);
    ASSERT_FALSE(lines.empty());
    // The trigger has to be met first: its bottom edge is at -215, while the solid polygon's tip
    // is lower, at -200 - 40 + 15 = -225.
    EXPECT_EQ(lines.front(), "enter Slot");
    // The field checks above show only that the data reached the component; this one asks the
    // Box2D body whether the mass got that far.
    EXPECT_NEAR(BoxAccess::body(*body)->GetMass(), 3, 1e-4f);
    for (const engine::LogLine& line : world.log.lines())
        EXPECT_NE(line.level, engine::LogLine::Level::Warning) << line.text;
}

} // namespace
} // namespace physics_test
