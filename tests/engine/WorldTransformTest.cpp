// An element keeps its world transform between changes: whatever moves, turns, scales or reparents it
// or an element above it, the kept position, rotation and scale are the ones the parent chain gives
// (toWorld, which walks the chain each time, is the reference), and its stamp moves on.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

struct Tree {
    explicit Tree(Element& root)
        : top(root.createChild("Top"))
        , middle(top.createChild("Middle"))
        , leaf(middle.createChild("Leaf"))
        , side(root.createChild("Side"))
    {
        middle.setLocalPosition({40, -10});
        leaf.setLocalPosition({5, 7});
        side.setLocalPosition({-100, 20});
    }
    Element& top;
    Element& middle;
    Element& leaf;
    Element& side;
};

void expectChainTransform(const Element& element, const std::string& step)
{
    SCOPED_TRACE(step + ": " + element.name());
    const Element* parent = element.parent();
    Vec2 position = parent ? parent->toWorld(element.localPosition()) : element.localPosition();
    EXPECT_EQ(element.worldPosition(), position);
    float rotation = element.localRotation();
    Vec2 scale = element.localScale();
    for (const Element* above = parent; above; above = above->parent()) {
        rotation += above->localRotation();
        scale = scale * above->localScale();
    }
    EXPECT_FLOAT_EQ(element.worldRotation(), rotation);
    EXPECT_EQ(element.worldScale(), scale);
}

TEST(WorldTransform, KeptTransformsFollowEveryChangeAboveThem)
{
    TestRuntime runtime;
    Tree tree(runtime.root());
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"top moves", [&] { tree.top.setLocalPosition({12, 30}); }},
        {"middle turns", [&] { tree.middle.setLocalRotation(35); }},
        {"top scales unevenly", [&] { tree.top.setLocalScale({2, 0.5f}); }},
        {"top turns", [&] { tree.top.rotate(-80); }},
        {"leaf moves to the side", [&] { tree.leaf.setParent(&tree.side); }},
        {"side moves", [&] { tree.side.setLocalPosition({60, 60}); }},
        {"leaf placed in world space", [&] { tree.leaf.setWorldPosition({-30, 45}); }},
        {"leaf turned in world space", [&] { tree.leaf.setWorldRotation(10); }},
        {"middle moves back under the root", [&] { tree.middle.setParent(nullptr); }},
    };
    for (const auto& [step, change] : changes) {
        for (const Element* element : {&tree.top, &tree.middle, &tree.leaf, &tree.side})
            (void)element->worldPosition(); // every transform kept before the change
        change();
        for (const Element* element : {&tree.top, &tree.middle, &tree.leaf, &tree.side})
            expectChainTransform(*element, step);
    }
}

TEST(WorldTransform, TheStampMovesOnOnlyWhenSomethingAboveOrItselfChanged)
{
    TestRuntime runtime;
    Tree tree(runtime.root());
    std::uint64_t leaf = tree.leaf.worldStamp();
    std::uint64_t top = tree.top.worldStamp();

    tree.side.setLocalPosition({1, 2});   // a sibling branch
    tree.middle.setLocalPosition({40, -10}); // set again to what it is
    EXPECT_EQ(tree.leaf.worldStamp(), leaf);
    EXPECT_EQ(tree.top.worldStamp(), top);

    tree.top.setLocalScale({1.5f, 1.5f});
    EXPECT_NE(tree.leaf.worldStamp(), leaf);
    leaf = tree.leaf.worldStamp();
    tree.top.setLocalPosition({3, 3});
    tree.top.setLocalPosition({4, 4}); // two changes between reads move it at least once
    EXPECT_NE(tree.leaf.worldStamp(), leaf);
    leaf = tree.leaf.worldStamp();
    tree.leaf.setParent(&tree.side);
    EXPECT_NE(tree.leaf.worldStamp(), leaf);
}

} // namespace
} // namespace engine::testing
