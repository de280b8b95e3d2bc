// instantiate() copies an element tree with its components' fields; references inside the copied
// subtree point at the copies, references outside stay, and the copy wakes only once filled in.

#include "TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Has its own fields() and sits in Piece::slots, so the copy must look inside the items of a
// vector of plain structs to find the marker references and repoint them.
struct Slot {
    std::string label;
    Ref<Element> marker;
    void fields(FieldVisitor& v)
    {
        v.field("label", label);
        v.field("marker", marker);
    }
};

class Piece final : public Component {
    PILLOWICK_COMPONENT(Piece)
public:
    std::int32_t value = 0;
    std::vector<float> weights;
    Ref<Element> pin;         // inside the template
    Ref<Piece> self;          // the template's own component
    Ref<Element> board;       // outside the template
    std::vector<Ref<Element>> parts;
    std::vector<Slot> slots;
    std::string seenAtAwake;

    // The copied values are those visited here. seenAtAwake is not among them, so text found in a
    // copy can only come from the copy's own awake().
    void fields(FieldVisitor& v) override
    {
        v.field("value", value);
        v.field("weights", weights);
        v.field("pin", pin);
        v.field("self", self);
        v.field("board", board);
        v.field("parts", parts);
        v.field("slots", slots);
    }
    // Freezes what was set when the hook ran. With value 8 and a pin it stores "8 " plus the pin's
    // path; a wake before the fields were filled in would store "0 no pin".
    void awake() override { seenAtAwake = std::to_string(value) + (pin ? " " + pin->path() : " no pin"); }
};

class Local final : public Component {
    PILLOWICK_COMPONENT(Local)
};

class Instantiating : public ::testing::Test {
protected:
    Instantiating()
    {
        // Copies need the class in the registry. Piece is registered here and Local nowhere, which
        // the last test depends on.
        test.registry.add<Piece>();
        board = &test.root().createChild("Board");
        Element& templates = test.root().createChild("Templates");
        // Must come before the Piece is added, or the template would wake at once. Only the parent
        // is switched off: prefab keeps its own active flag, so a copy placed under the active
        // Board is active.
        templates.setActive(false); // templates never wake
        prefab = &templates.createChild("Piece");
        prefab->setLocalPosition({5, 6});
        prefab->setTag("Piece");
        Element& pinElement = prefab->createChild("Pin");
        pinElement.setLocalRotation(45);
        Piece& piece = prefab->add<Piece>();
        piece.value = 8;
        piece.weights = {0.5f, 0.25f};
        piece.pin = &pinElement;
        piece.self = &piece;
        piece.board = board;
        // One list mixes the template's root, its child and an outside element, so the first two
        // must change in the copy while the third stays.
        piece.parts = {prefab, &pinElement, board};
        piece.slots = {{"a", &pinElement}, {"b", board}};
    }

    TestRuntime test;
    Element* board = nullptr;
    Element* prefab = nullptr;
};

TEST_F(Instantiating, CopiesFieldsAndPointsInternalReferencesAtTheCopies)
{
    Element& copy = test.runtime().scene().instantiate(*prefab, board);

    ASSERT_EQ(copy.parent(), board);
    EXPECT_EQ(copy.name(), "Piece");
    EXPECT_EQ(copy.tag(), "Piece");
    EXPECT_EQ(copy.localPosition(), (Vec2{5, 6}));
    ASSERT_EQ(copy.childCount(), 1u);
    Element& copiedPin = *copy.child(0);
    EXPECT_FLOAT_EQ(copiedPin.localRotation(), 45);

    auto* piece = copy.get<Piece>();
    ASSERT_NE(piece, nullptr);
    // A different component from the template's, yet its self reference must lead back to itself.
    EXPECT_NE(piece, prefab->get<Piece>());
    EXPECT_EQ(piece->value, 8);
    EXPECT_EQ(piece->weights, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(piece->pin.get(), &copiedPin);
    EXPECT_EQ(piece->self.get(), piece);
    EXPECT_EQ(piece->board.get(), board);
    ASSERT_EQ(piece->parts.size(), 3u);
    EXPECT_EQ(piece->parts[0].get(), &copy);
    EXPECT_EQ(piece->parts[1].get(), &copiedPin);
    EXPECT_EQ(piece->parts[2].get(), board);
    ASSERT_EQ(piece->slots.size(), 2u);
    EXPECT_EQ(piece->slots[0].marker.get(), &copiedPin);
    EXPECT_EQ(piece->slots[1].label, "b");
    EXPECT_EQ(piece->slots[1].marker.get(), board);

    // The path begins with Board, so the copy was already under its new parent, with pin
    // repointed, when awake() ran.
    EXPECT_EQ(piece->seenAtAwake, "8 Board/Piece/Pin") << "the copy woke before its fields were set";
    EXPECT_TRUE(prefab->get<Piece>()->seenAtAwake.empty()) << "the template woke";
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(Instantiating, ACopyIntoTheOriginalItselfCopiesOnlyWhatWasThere)
{
    Element& copy = test.runtime().scene().instantiate(*prefab, prefab);

    // Pin and the new copy. The copy itself has just Pin: had the walk followed the child list
    // while it grew, the copy would contain a copy too.
    EXPECT_EQ(prefab->childCount(), 2u);
    EXPECT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copy.get<Piece>()->pin.get(), copy.child(0));
}

TEST_F(Instantiating, AnUnregisteredClassIsLeftOutWithAWarning)
{
    prefab->add<Local>();

    // A null parent puts the copy under the scene root, and the class that cannot be made does not
    // stop Piece from being copied.
    Element& copy = test.runtime().scene().instantiate(*prefab, nullptr);

    EXPECT_EQ(copy.get<Local>(), nullptr);
    EXPECT_NE(copy.get<Piece>(), nullptr);
    EXPECT_EQ(copy.parent(), &test.root());
    EXPECT_TRUE(test.log.contains("'Local' is not registered"));
}

} // namespace
} // namespace engine::testing
