// The scratch card: the surface counts only its cover's own pixels and matches the geometry of the
// brush's path; the card scratches while the pointer is held and input is on, publishes what is left
// of its cover, and its clear, reset and meter reset give a whole cover read as 0.

#include "TestRuntime.h"

#include "engine/Element.h"
#include "engine/gfx/Painter.h"
#include "engine/gfx/SpriteLibrary.h"
#include "engine/ui/EraseProgress.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchCard.h"
#include "engine/ui/ScratchSurface.h"

#include <cmath>
#include <gtest/gtest.h>

namespace engine::testing {
namespace {

constexpr float kPi = 3.14159265f;

// A 400 x 200 cover, opaque except for a transparent band 40 pixels wide down its left edge.
Bitmap coverWithClearBand()
{
    // Pixels are stored row by row, so (x, y) is at y * 400 + x. Writing 0 also clears the alpha,
    // which is the top byte.
    Bitmap cover = Painter::canvas(400, 200, Color{0.7f, 0.7f, 0.75f, 1});
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 40; ++x)
            cover.pixels[static_cast<std::size_t>(y * 400 + x)] = 0;
    }
    return cover;
}

// Counts pixels that the cover had with some alpha and that now show at less than half alpha.
// Pixels already clear in the cover are skipped. Both bitmaps are read at the same index, so they
// must have the same size.
std::size_t transparentCoverPixels(const Bitmap& shown, const Bitmap& cover)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < shown.pixels.size(); ++at) {
        if ((cover.pixels[at] >> 24) != 0 && (shown.pixels[at] >> 24) < 128)
            ++count;
    }
    return count;
}

TEST(ScratchSurface, ClearsTheBrushPathsAreaOfTheCoversOwnPixelsOnly)
{
    Bitmap cover = coverWithClearBand();
    ScratchSurface surface(cover);
    // The band's 40 x 200 pixels are left out of the total, so 72000 of the 80000 count.
    ASSERT_EQ(surface.coverPixels(), 360u * 200u);
    EXPECT_EQ(surface.erasedFraction(), 0.0f);

    struct Case {
        const char* what;
        Vec2 from, to;
        float radius;
        double expectedArea; // of the cover's own pixels
    };
    // A stroke's area is a rectangle plus a half disc at each end: 2 * 15 * 200 + pi * 15 * 15 is
    // about 6707. In the third case the cover starts at x = 40, leaving 100 of the 140 pixels of
    // length and the half disc at the far end, about 2157.
    const Case cases[] = {
        {"a dab", {200, 100}, {200, 100}, 20, kPi * 20 * 20},
        {"a stroke", {100, 60}, {300, 60}, 15, 2 * 15 * 200 + kPi * 15 * 15},
        {"across the clear band: only the part over the cover counts", {0, 150}, {140, 150}, 10, 2 * 10 * 100 + kPi * 10 * 10 / 2},
        {"off the card", {500, 100}, {700, 300}, 30, 0},
    };
    for (const Case& c : cases) {
        surface.restore();
        surface.eraseStroke(c.from, c.to, c.radius);
        // Whole pixels only approximate a round edge, so the count may differ by 2 % plus 4
        // pixels.
        EXPECT_NEAR(static_cast<double>(surface.clearedPixels()), c.expectedArea, 0.02 * c.expectedArea + 4) << c.what;
        EXPECT_FLOAT_EQ(surface.erasedFraction(),
                        static_cast<float>(surface.clearedPixels()) / static_cast<float>(surface.coverPixels()));
        EXPECT_NEAR(static_cast<double>(transparentCoverPixels(surface.visible(), cover)),
                    static_cast<double>(surface.clearedPixels()), 0.01 * c.expectedArea + 2)
            << c.what << ": what shows is what is counted";
    }
}

TEST(ScratchSurface, OverlappingStrokesCountEachPixelOnceAndRestoreAndRecountStartAgain)
{
    ScratchSurface surface(Painter::canvas(100, 100, Color{1, 1, 1, 1}));
    surface.eraseStroke({50, 50}, {50, 50}, 10);
    std::size_t once = surface.clearedPixels();
    surface.eraseStroke({50, 50}, {50, 50}, 10);
    EXPECT_EQ(surface.clearedPixels(), once);
    // Strokes 10 apart with a radius of 8 overlap, leaving no gap between rows. They run past both
    // sides, so the round ends fall outside the card and do not leave corners uncleared.
    for (float y = 0; y <= 100; y += 10)
        surface.eraseStroke({-10, y}, {110, y}, 8);
    EXPECT_FLOAT_EQ(surface.erasedFraction(), 1.0f);

    surface.restore();
    EXPECT_EQ(surface.clearedPixels(), 0u);
    EXPECT_EQ(surface.coverPixels(), 100u * 100u);
    EXPECT_EQ(surface.visible().pixels, Painter::canvas(100, 100, Color{1, 1, 1, 1}).pixels);

    surface.eraseStroke({0, 50}, {100, 50}, 25);
    std::size_t remaining = surface.coverPixels() - surface.clearedPixels();
    // Makes the pixels still covered the new total and sets the erased share to 0 without
    // restoring anything.
    surface.countFromHere();
    EXPECT_EQ(surface.erasedFraction(), 0.0f);
    EXPECT_EQ(surface.coverPixels(), remaining);
    surface.eraseStroke({0, 50}, {100, 50}, 25);
    EXPECT_EQ(surface.clearedPixels(), 0u) << "pixels already gone do not count again";
}

// The cover art is a tenth of the card's size in each direction, so the tests also depend on it
// being scaled up. card and meter point to components owned by the runtime's scene.
class ScratchCardTest : public ::testing::Test {
protected:
    ScratchCardTest()
    {
        test.sprites.define("cover", [] { return Painter::canvas(40, 20, Color{0.8f, 0.8f, 0.85f, 1}); });
        // A card of 400 x 200 at the screen's centre: screen x 160..560, y 540..740.
        Element& element = test.root().createChild("Card");
        element.setSize({400, 200});
        element.add<Image>();
        card = &element.add<ScratchCard>();
        card->coverSprite = "cover";
        card->brushRadius = 20;
        meter = &element.add<EraseProgress>();
        test.frames(1);
    }
    // Takes screen coordinates. Press, move and release are all sent before one frame is run, so
    // callers can read the meter straight afterwards.
    void drag(Vec2 from, Vec2 to)
    {
        test.runtime().input().pointerDown(from);
        test.runtime().input().pointerMove(to);
        test.runtime().input().pointerUp(to);
        test.frames(1);
    }

    TestRuntime test;
    ScratchCard* card = nullptr;
    EraseProgress* meter = nullptr;
};

TEST_F(ScratchCardTest, TheHeldPointerScratchesOnlyWhileInputIsOn)
{
    EXPECT_EQ(card->element().get<Image>()->sprite, card->publishedSprite());
    ASSERT_NE(test.sprites.get(card->publishedSprite()), nullptr);
    EXPECT_EQ(test.sprites.get(card->publishedSprite())->width, 400) << "the cover art is scaled to the card";

    // Input has not been enabled yet, so a full drag over the card must leave the meter at 0.
    drag({200, 600}, {500, 600});
    EXPECT_EQ(meter->progress(), 0.0f);

    card->setInputEnabled(true);
    drag({200, 600}, {500, 600});
    // The drag is 300 long with a radius of 20: 12000 + 1257 of 80000 pixels, about 0.166.
    double expected = (2 * 20 * 300 + kPi * 20 * 20) / (400.0 * 200.0);
    EXPECT_NEAR(meter->progress(), expected, 0.02 * expected);
    const Bitmap& shown = *test.sprites.get(card->publishedSprite());
    // Screen y 600 is row 60 of the card, whose top is at 540, and the stroke covers columns 40 to
    // 340. Row 150, checked next, is well beyond the brush's radius.
    EXPECT_EQ(shown.pixels[static_cast<std::size_t>(60 * 400 + 200)] >> 24, 0u) << "the stroke shows through";
    EXPECT_EQ(shown.pixels[static_cast<std::size_t>(150 * 400 + 200)] >> 24, 255u);

    // A pointer that moves without being held, or that was pressed beside the card, scratches nothing.
    float before = meter->progress();
    test.runtime().input().pointerMove({300, 700});
    // Starts at x = 100, left of the card's edge at 160, and then crosses the card while held.
    drag({100, 700}, {400, 700});
    EXPECT_EQ(meter->progress(), before);
}

TEST_F(ScratchCardTest, ClearMeterResetAndSurfaceResetGiveAWholeCoverReadAsZero)
{
    card->setInputEnabled(true);
    drag({200, 600}, {500, 700});
    ASSERT_GT(meter->progress(), 0.0f);
    meter->resetProgress();
    EXPECT_EQ(meter->progress(), 0.0f);

    card->clearInstantly();
    meter->resetProgress();
    // The new size makes sure that resetSurface() builds the surface afresh from the element's
    // current size: 200 x 100 pixels, none of them left cleared by clearInstantly().
    card->element().setSize({200, 100});
    card->resetSurface();
    test.frames(1);
    EXPECT_EQ(meter->progress(), 0.0f);
    EXPECT_EQ(card->surface().coverPixels(), 200u * 100u);
    const Bitmap& shown = *test.sprites.get(card->publishedSprite());
    EXPECT_EQ(shown.width, 200);
    for (std::uint32_t pixel : shown.pixels)
        ASSERT_EQ(pixel >> 24, 255u);
}

} // namespace
} // namespace engine::testing
