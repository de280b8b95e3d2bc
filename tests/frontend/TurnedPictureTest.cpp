// Turning and scaling a picture held in memory by our own resampling: exact where the pose keeps whole
// pixels, colours kept straight at the edges, nothing outside the screen box.

#include "frontend/TurnedPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using frontend::PicturePose;
using frontend::TurnedPicture;

// A 3 x 2 picture, every pixel different; one is half covered (premultiplied: colour halved).
std::vector<std::uint32_t> picture()
{
    return {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0x80400000u, 0xFF102030u};
}

std::vector<std::uint32_t> padded(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::vector<std::uint32_t> out(static_cast<std::size_t>((width + 2) * (height + 2)), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>((y + 1) * (width + 2) + x + 1)] = pixels[static_cast<std::size_t>(y * width + x)];
    return out;
}

std::vector<std::uint32_t> drawn(const PicturePose& pose, SDL_Rect& box)
{
    box = TurnedPicture::coveredBox(3, 2, pose, {0, 0, 100, 100});
    std::vector<std::uint32_t> out(static_cast<std::size_t>(box.w * box.h), 0xDEADBEEFu);
    TurnedPicture::resample(padded(picture(), 3, 2).data(), 3, 2, pose, box, out.data(), box.w);
    return out;
}

std::uint32_t at(const std::vector<std::uint32_t>& out, const SDL_Rect& box, int x, int y)
{
    return out[static_cast<std::size_t>((y - box.y) * box.w + (x - box.x))];
}

TEST(TurnedPictureTest, WholePixelPosesGiveThePixelsBackExactlyWithStraightColours)
{
    struct Case {
        const char* name;
        double angle;
        float scaleX;
        // Where picture pixel (px, py) lands, on a picture placed with its top-left at (10, 20).
        int (*x)(int px, int py);
        int (*y)(int px, int py);
    };
    const Case cases[] = {
        {"upright", 0, 1, [](int px, int) { return 10 + px; }, [](int, int py) { return 20 + py; }},
        {"a quarter turn clockwise", 90, 1, [](int, int py) { return 9 - py; }, [](int px, int) { return 20 + px; }},
        {"half a turn", 180, 1, [](int px, int) { return 9 - px; }, [](int, int py) { return 19 - py; }},
        {"mirrored", 0, -1, [](int px, int) { return 9 - px; }, [](int, int py) { return 20 + py; }},
    };
    for (const Case& c : cases) {
        PicturePose pose;
        pose.pivot = {0, 0};
        pose.at = {10, 20};
        pose.angle = c.angle;
        pose.scaleX = c.scaleX;
        SDL_Rect box{};
        std::vector<std::uint32_t> out = drawn(pose, box);
        for (int py = 0; py < 2; ++py) {
            for (int px = 0; px < 3; ++px) {
                std::uint32_t expected = picture()[static_cast<std::size_t>(py * 3 + px)];
                if (expected == 0x80400000u)
                    expected = 0x80800000u; // half covered, shown straight: its full colour at half alpha
                EXPECT_EQ(at(out, box, c.x(px, py), c.y(px, py)), expected) << c.name << " pixel " << px << "," << py;
            }
        }
        int shown = 0;
        for (std::uint32_t pixel : out)
            shown += pixel != 0;
        EXPECT_EQ(shown, 6) << c.name << ": the rest of the box is transparent";
    }
}

TEST(TurnedPictureTest, ATurnedPictureStaysInsideItsBoxAndTheScreen)
{
    PicturePose pose;
    pose.pivot = {1.5f, 1};
    pose.at = {50.3f, 40.7f};
    pose.angle = 33;
    pose.scaleX = 7;
    pose.scaleY = 5;
    SDL_Rect box = TurnedPicture::coveredBox(3, 2, pose, {0, 0, 100, 100});
    EXPECT_GT(box.w, 21);
    EXPECT_LT(box.w, 30);
    // Half the picture is off a screen that ends at x = 50: the box ends there too.
    SDL_Rect clipped = TurnedPicture::coveredBox(3, 2, pose, {0, 0, 50, 100});
    EXPECT_EQ(clipped.x + clipped.w, 50);
    EXPECT_EQ(TurnedPicture::coveredBox(3, 2, pose, {200, 200, 10, 10}).w, 0) << "nothing shows off the screen";
    SDL_Rect drawnBox{};
    std::vector<std::uint32_t> out = drawn(pose, drawnBox);
    // The blue pixel (2, 0), 7 x 5 output pixels large, lands about (7, 2) right of and below the pivot.
    std::uint32_t blue = at(out, drawnBox, 57, 42);
    EXPECT_GT(blue & 0xFF, 200u);
    EXPECT_LT((blue >> 16) & 0xFF, 60u);
    // The box's corners are outside the turned picture.
    EXPECT_EQ(at(out, drawnBox, drawnBox.x, drawnBox.y), 0u);
}

} // namespace
