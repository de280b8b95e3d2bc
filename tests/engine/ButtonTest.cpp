// Controls: a button's bindings run the named operation with the argument on the component looked up
// by class; a non-interactable button refuses taps; hit tests find the topmost control under a point
// unless a blocking image lies above it.

#include "TestRuntime.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

// Stands in for a game controller and records each operation in the order it runs, so a test can
// compare the whole sequence. Bindings find it as ClawController, the name given to the macro, not
// by its C++ class name.
class Claw final : public Component {
    PILLOWICK_COMPONENT(ClawController)
public:
    std::vector<std::string> calls;
    void operations(Operations& o) override
    {
        o.add("claimRewardGeneral", [this] { calls.push_back("claim"); });
        o.addWithArgument("ControlButtons", [this](std::string_view direction) { calls.push_back("move " + std::string(direction)); });
    }
};

// Screen coordinates (0,0 top-left, y down) of a scene point.
Vec2 screenOf(Vec2 scene) { return {scene.x + 360, 640 - scene.y}; }

class Controls : public ::testing::Test {
protected:
    // The button is centred at x 100 and measures 200 by 100, so it covers x 0 to 200 and y -50 to
    // 50. The panel is created after it and therefore lies above it, covering the full 720 by 1280
    // screen, but stays inactive until a test needs it.
    Controls()
    {
        claw = &test.root().createChild("Controller").add<Claw>();
        Element& canvas = test.root().createChild("Canvas");
        buttonElement = &canvas.createChild("Left");
        buttonElement->setLocalPosition({100, 0});
        buttonElement->setSize({200, 100});
        buttonElement->add<Image>();
        button = &buttonElement->add<Button>();
        button->onClick = {{"ClawController", "claimRewardGeneral", ""}};
        button->onPress = {{"ClawController", "ControlButtons", "Left"}};
        button->onRelease = {{"ClawController", "ControlButtons", "Stop"}};
        Element& label = buttonElement->createChild("Label");
        label.setSize({200, 100});
        label.add<Image>(); // an icon over the button takes raycasts and passes them on
        panel = &canvas.createChild("Panel");
        panel->setSize({720, 1280});
        panel->add<Image>();
        panel->setActive(false);
    }

    TestRuntime test;
    Claw* claw = nullptr;
    Element* buttonElement = nullptr;
    Button* button = nullptr;
    Element* panel = nullptr;
};

TEST_F(Controls, ATapRunsPressReleaseAndClickBindingsWithTheirArguments)
{
    int listened = 0;
    button->clickListeners.push_back([&] { ++listened; });

    EXPECT_TRUE(test.runtime().input().tap(*buttonElement));

    // A tap is a whole gesture: press, release, then click. The listener is counted apart, so its
    // place in that order is not tested.
    EXPECT_EQ(claw->calls, (std::vector<std::string>{"move Left", "move Stop", "claim"}));
    EXPECT_EQ(listened, 1);
}

TEST_F(Controls, ANonInteractableOrInactiveButtonRefusesTaps)
{
    button->interactable = false;
    EXPECT_FALSE(test.runtime().input().tap(*buttonElement));
    EXPECT_FALSE(test.runtime().input().press(*buttonElement));
    // Made interactable again first, so that the next refusal can come only from the inactive
    // element.
    button->interactable = true;
    buttonElement->setActive(false);
    EXPECT_FALSE(test.runtime().input().tap(*buttonElement));
    EXPECT_TRUE(claw->calls.empty());
}

TEST_F(Controls, ABindingToAMissingComponentOrOperationWarns)
{
    button->onClick = {{"Manager", "claimRewardGeneral", ""}, {"ClawController", "nothingLikeThis", ""}};

    // The tap still succeeds when its bindings cannot be resolved, and the first failure does not
    // stop the second binding: both warnings are logged.
    EXPECT_TRUE(test.runtime().input().tap(*buttonElement));

    EXPECT_TRUE(test.log.contains("no component 'Manager'"));
    EXPECT_TRUE(test.log.contains("offers no operation 'nothingLikeThis'"));
}

TEST_F(Controls, HitTestsFindTheTopmostControlUnlessAnImageBlocksIt)
{
    // (150, 20) lies inside the button and becomes (510, 620) on screen; (-150, 20) lies left of
    // its edge at 0.
    Vec2 onButton = screenOf({150, 20});
    Vec2 beside = screenOf({-150, 20});

    EXPECT_EQ(test.runtime().input().controlAt(onButton), buttonElement) << "the label above the button passes the tap on";
    EXPECT_EQ(test.runtime().input().controlAt(beside), nullptr);

    panel->setActive(true);
    EXPECT_EQ(test.runtime().input().controlAt(onButton), nullptr) << "the panel drawn above blocks the button";

    panel->get<Image>()->raycastTarget = false;
    EXPECT_EQ(test.runtime().input().controlAt(onButton), buttonElement);

    // A scaled parent scales the rectangle: 200 wide becomes 400.
    panel->setActive(false);
    // The scale also moves the centre, from x 100 to 200, so the button now covers x 0 to 400 and
    // y -100 to 100. (390, 90) is inside only because of the scaling; 590 is still outside.
    buttonElement->parent()->setLocalScale({2, 2});
    EXPECT_EQ(test.runtime().input().controlAt(screenOf({590, 0})), nullptr);
    EXPECT_EQ(test.runtime().input().controlAt(screenOf({390, 90})), buttonElement);
}

TEST_F(Controls, PointerEventsClickInTheNextFramesInputStepOnlyWhenReleasedOnTheButton)
{
    test.runtime().input().pointerDown(screenOf({150, 20}));
    test.runtime().input().pointerUp(screenOf({150, 20}));
    // Both events are queued, and a single frame then handles the whole gesture.
    EXPECT_TRUE(claw->calls.empty()) << "input waits for the frame";
    test.frames(1);
    EXPECT_EQ(claw->calls, (std::vector<std::string>{"move Left", "move Stop", "claim"}));

    claw->calls.clear();
    test.runtime().input().pointerDown(screenOf({150, 20}));
    // The release binding runs even off the button, so a held control such as "move Left" gets its
    // "Stop"; only the click is dropped.
    test.runtime().input().pointerUp(screenOf({-300, -500})); // dragged off
    test.frames(1);
    EXPECT_EQ(claw->calls, (std::vector<std::string>{"move Left", "move Stop"}));
}

TEST_F(Controls, TappingAnInputFieldFocusesItAndTextKeepsToTheLimit)
{
    Element& entry = test.root().createChild("Email");
    auto& field = entry.add<InputField>();
    field.characterLimit = 5;

    EXPECT_TRUE(test.runtime().input().tap(entry));
    ASSERT_EQ(test.runtime().input().focusedInputField(), &field);
    // The é takes two bytes, so the five characters kept are six bytes; a cut after five bytes
    // would leave "héll". A limit of 0, set below, means no limit.
    field.setText("héllo wörld");
    EXPECT_EQ(field.text, "héllo") << "the limit counts characters, not bytes";
    field.characterLimit = 0;
    field.setText("no limit at all");
    EXPECT_EQ(field.text, "no limit at all");
}

} // namespace
} // namespace engine::testing
