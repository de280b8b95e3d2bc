// Turning and scaling a picture held in memory by our own resampling: exact where the pose keeps whole
// pixels, colours kept straight at the edges, nothing outside the screen box.

#include "frontend/TurnedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// A round picture turned keeps the box of its circle, not the growing box of its turned square, and
// still shows all of itself.
TEST(TurnedPictureTest, ARoundPictureTurnedKeepsARoundBox)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    constexpr int kSize = 60;
    std::vector<std::uint32_t> disc(kSize * kSize, 0);
    int shown = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool inside = (x - 29.5) * (x - 29.5) + (y - 29.5) * (y - 29.5) < 30.0 * 30.0;
            disc[static_cast<std::size_t>(y * kSize + x)] = inside ? 0xFFFF0000u : 0;
            shown += inside;
        }
    }
    TurnedPicture picture;
    picture.setPixels(disc, kSize, kSize);
    PicturePose pose;
    pose.pivot = {30, 30};
    pose.at = {100, 100};
    pose.angle = 45;
    TurnedPicture::Drawn drawn = picture.draw(renderer, pose, {0, 0, 200, 200});
    ASSERT_NE(drawn.texture, nullptr);
    EXPECT_LE(drawn.box.w, kSize + 8) << "the turned square would be " << TurnedPicture::coveredBox(kSize, kSize, pose, {0, 0, 200, 200}).w;
    EXPECT_LE(drawn.box.h, kSize + 8);
    // Every pixel of the disc still lands inside the box: the red it shows adds up to the disc's.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(drawn.box.w * drawn.box.h));
    SDL_Rect area{0, 0, drawn.box.w, drawn.box.h};
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, drawn.texture, &area, &drawn.box);
    SDL_RenderReadPixels(renderer, &drawn.box, SDL_PIXELFORMAT_ARGB8888, pixels.data(), drawn.box.w * 4);
    double red = 0;
    for (std::uint32_t pixel : pixels)
        red += static_cast<double>((pixel >> 16) & 0xFF) / 255;
    EXPECT_NEAR(red, shown, shown * 0.02);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A disc with a soft rim, every texel of it a different colour: what a row run mixes shows.
std::vector<std::uint32_t> patternedDisc(int size)
{
    std::vector<std::uint32_t> padded(static_cast<std::size_t>((size + 2) * (size + 2)), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float distance = std::hypot(static_cast<float>(x) + 0.5f - size / 2.0f, static_cast<float>(y) + 0.5f - size / 2.0f);
            auto alpha = static_cast<std::uint32_t>(std::clamp(size / 2.0f - distance, 0.0f, 1.0f) * 255);
            std::uint32_t red = static_cast<std::uint32_t>(x * 37 % 256) * alpha / 255;
            std::uint32_t green = static_cast<std::uint32_t>(y * 53 % 256) * alpha / 255;
            std::uint32_t blue = static_cast<std::uint32_t>((x + y) * 11 % 256) * alpha / 255;
            padded[static_cast<std::size_t>((y + 1) * (size + 2) + x + 1)] = alpha << 24 | red << 16 | green << 8 | blue;
        }
    }
    return padded;
}

int largestChannelGap(std::uint32_t a, std::uint32_t b)
{
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

// A row is resampled in runs of several pixels at once; each pixel resampled alone (a box one pixel
// wide) comes out the same but for the rounding of where its sample starts. Leaving out what lies
// outside the circle of shown pixels changes no pixel at all.
TEST(TurnedPictureTest, RowRunsAndTheSkippedOutsideOfACircleGiveThePixelsOfOneByOne)
{
    constexpr int kSize = 61;
    std::vector<std::uint32_t> padded = patternedDisc(kSize);
    const struct {
        double angle;
        float scale;
    } poses[] = {{17, 1}, {133.25, 1}, {-61.5, 0.8f}, {290, 1.7f}};
    for (const auto& [angle, scale] : poses) {
        PicturePose pose;
        pose.pivot = {kSize / 2.0f, kSize / 2.0f};
        pose.at = {80.4f, 70.7f};
        pose.angle = angle;
        pose.scaleX = scale;
        pose.scaleY = scale;
        SDL_Rect box = TurnedPicture::coveredBox(kSize, kSize, pose, {0, 0, 200, 200});
        auto count = static_cast<std::size_t>(box.w * box.h);
        std::vector<std::uint32_t> whole(count), skipping(count, 0xDEADBEEFu);
        TurnedPicture::resample(padded.data(), kSize, kSize, pose, box, whole.data(), box.w);
        float radius = (kSize / 2.0f * std::sqrt(2.0f)) * scale + std::max(1.5f, scale);
        TurnedPicture::resample(padded.data(), kSize, kSize, pose, box, skipping.data(), box.w, radius);
        EXPECT_EQ(whole, skipping) << "angle " << angle;
        int worst = 0;
        int shown = 0;
        for (int y = 0; y < box.h; ++y) {
            for (int x = 0; x < box.w; ++x) {
                std::uint32_t alone = 0;
                TurnedPicture::resample(padded.data(), kSize, kSize, pose, {box.x + x, box.y + y, 1, 1}, &alone, 1);
                std::uint32_t inRun = whole[static_cast<std::size_t>(y * box.w + x)];
                shown += inRun != 0;
                // Only opaque pixels: an edge pixel's colour is its premultiplied one divided by a small alpha.
                if ((inRun >> 24) == 255 && (alone >> 24) == 255)
                    worst = std::max(worst, largestChannelGap(inRun, alone));
            }
        }
        EXPECT_LE(worst, 3) << "angle " << angle;
        EXPECT_GT(shown, kSize * kSize * scale * scale / 2) << "angle " << angle;
    }
}

} // namespace
