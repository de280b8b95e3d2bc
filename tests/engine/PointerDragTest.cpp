// Drags: a press on a pointer handler's element, the moves while held (on or off the element) and the
// release reach its handlers in order, in the next frame's input step, in screen and scene points;
// moves with nothing held, presses beside it and a handler switched off while held hear nothing.

#include "TestRuntime.h"

#include "tests/support/PointerRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {
namespace {

using test_support::PointerRecorder;
using Lines = std::vector<std::string>;

class PointerDrag : public ::testing::Test {
protected:
    PointerDrag()
    {
        // A card of 400 x 200 at the screen's centre: screen x 160..560, y 540..740.
        card = &test.root().createChild("Card");
        card->setSize({400, 200});
        recorder = &card->add<PointerRecorder>();
    }

    TestRuntime test;
    Element* card = nullptr;
    PointerRecorder* recorder = nullptr;
};

TEST_F(PointerDrag, PressMovesAndReleaseReachTheHandlerInOrderEvenOffTheElement)
{
    test.runtime().input().pointerMove({300, 600}); // not held: no drag
    test.runtime().input().pointerDown({200, 560});
    test.runtime().input().pointerMove({300, 600});
    test.frames(1);
    test.runtime().input().pointerMove({700, 100}); // off the card, still held
    test.runtime().input().pointerUp({700, 100});
    test.runtime().input().pointerMove({400, 640}); // let go: no drag
    EXPECT_EQ(recorder->lines(), (Lines{"down 200,560", "drag 300,600"})) << "input waits for the frame";
    test.frames(1);

    EXPECT_EQ(recorder->lines(), (Lines{"down 200,560", "drag 300,600", "drag 700,100", "up 700,100"}));
    ASSERT_EQ(recorder->heard.size(), 4u);
    EXPECT_EQ(recorder->heard[0].scenePoint, (Vec2{-160, 80}));
    EXPECT_EQ(recorder->heard[3].scenePoint, (Vec2{340, 540}));
    EXPECT_EQ(recorder->heard[1].frame, 1u);
    EXPECT_EQ(recorder->heard[2].frame, 2u);
    EXPECT_EQ(test.runtime().input().pointerTargetAt({200, 560}), card);
    EXPECT_EQ(test.runtime().input().controlAt({200, 560}), nullptr) << "a drag area is no button";
}

TEST_F(PointerDrag, APressBesideOrAHandlerSwitchedOffHearsNothing)
{
    test.runtime().input().pointerDown({100, 560}); // left of the card
    test.runtime().input().pointerMove({300, 600});
    test.runtime().input().pointerUp({300, 600});
    test.frames(1);
    EXPECT_TRUE(recorder->heard.empty());

    test.runtime().input().pointerDown({300, 600});
    test.frames(1);
    recorder->setEnabled(false);
    test.runtime().input().pointerMove({310, 600});
    test.runtime().input().pointerUp({310, 600});
    test.frames(1);
    EXPECT_EQ(recorder->lines(), (Lines{"down 300,600"}));
    EXPECT_EQ(test.runtime().input().pointerTargetAt({300, 600}), nullptr) << "a disabled handler takes no input";
}

} // namespace
} // namespace engine::testing
