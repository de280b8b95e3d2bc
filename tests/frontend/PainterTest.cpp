// The painter's shapes land where their geometry says, blend by source-over, and leave the rest of
// the bitmap alone.

#include "engine/gfx/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;

// Every test paints onto a small in-memory bitmap through a Painter bound to it, then reads single
// pixels back and compares them with colours worked out by hand. The painter writes into the
// bitmap it was given, so the bitmap is declared first and outlives it. Probes sit well inside or
// outside a shape, where the tolerance can be zero, and only blends and gradients get a few byte
// steps of slack. No state passes between tests.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kClear{0, 0, 0, 0};
// One step of an 8-bit channel on the 0 to 1 scale, the unit in which rounding slack is given.
constexpr float kByte = 1.0f / 255.0f;

// The checks are EXPECTs, so one wrong pixel reports all its wrong channels, each labelled with
// the probe's place.
void expectColor(const Color& actual, const Color& expected, float tolerance, const std::string& where)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

// A point at a clock angle (0 = up, clockwise) and distance from a centre, in pixel coordinates.
Vec2 onClock(Vec2 centre, float degrees, float distance)
{
    // Pixel y grows downwards, so "up" needs the minus on the cosine: 90 degrees at distance 60
    // from (100, 100) gives (160, 100).
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + std::sin(radians) * distance, centre.y - std::cos(radians) * distance};
}

Color at(const Painter& painter, Vec2 point)
{
    // The cast drops the fraction, which picks the pixel containing the point as long as
    // coordinates are not negative.
    return painter.pixel(static_cast<int>(point.x), static_cast<int>(point.y));
}

TEST(Painter, FilledCircleColoursItsInsideAndLeavesTheOutsideUntouched)
{
    // An opaque blue background shows up a pixel that was wrongly cleared as well as one wrongly
    // painted.
    Bitmap bitmap = Painter::canvas(64, 64, kBlue);
    Painter painter(bitmap);
    painter.fillCircle({32, 32}, 20, kRed);

    expectColor(painter.pixel(32, 32), kRed, 0, "centre");
    expectColor(painter.pixel(32, 13), kRed, 0, "just inside the top");
    struct Case {
        int x, y;
        const char* where;
    } outside[] = {{32, 10, "above"}, {55, 32, "right"}, {2, 2, "corner"}, {47, 47, "diagonal, outside the radius"}};
    // (47, 47) lies within the circle's bounding box, yet its centre is 15.5 * sqrt(2), about
    // 21.9, from the middle, so it catches a fill that covers the box.
    for (const Case& c : outside)
        expectColor(painter.pixel(c.x, c.y), kBlue, 0, c.where);
    // The edge is anti-aliased: a pixel centred on the circle is a mix, neither colour.
    Color edge = painter.pixel(51, 32); // centre 51.5 is 19.5 from the middle, half a pixel in
    // The bounds are wide on purpose: they demand a mix without fixing how coverage is computed.
    EXPECT_GT(edge.r, 0.2f);
    EXPECT_LT(edge.r, 1.0f);
}

TEST(Painter, SourceOverBlendingMatchesTheFormula)
{
    struct Case {
        const char* what;
        Color below;
        Color above;
        // Colours are straight, not premultiplied. For half red over half blue, alpha is 0.5 + 0.5
        // * 0.5 = 0.75, red is 0.5 / 0.75 = 2/3 and blue is 0.25 / 0.75 = 1/3.
        Color expected;
    } cases[] = {
        {"half red over opaque blue", kBlue, {1, 0, 0, 0.5f}, {0.5f, 0, 0.5f, 1}},
        {"half red over nothing keeps red, half alpha", kClear, {1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}},
        {"half red over half blue", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, {2.0f / 3, 0, 1.0f / 3, 0.75f}},
        {"opaque replaces", kBlue, kRed, kRed},
        {"transparent changes nothing", kBlue, {1, 0, 0, 0}, kBlue},
    };
    for (const Case& c : cases) {
        Bitmap bitmap = Painter::canvas(8, 8, c.below);
        Painter painter(bitmap);
        // The rectangle covers the whole canvas, so no partly covered edge affects the probe and
        // only the blend decides its colour.
        painter.fillRect({0, 0, 8, 8}, c.above);
        expectColor(painter.pixel(4, 4), c.expected, 2 * kByte, c.what);
    }
}

TEST(Painter, SectorsOfAWheelCoverTheirOwnAnglesClockwiseFromTheTop)
{
    Bitmap bitmap = Painter::canvas(200, 200);
    Painter painter(bitmap);
    const Vec2 centre{100, 100};
    Color colours[8];
    for (int i = 0; i < 8; ++i) {
        // Neighbouring colours differ by 1/7 in red and green, about 36 byte steps, so a sector
        // drawn in the wrong place cannot pass within the tolerance of two.
        colours[i] = {static_cast<float>(i) / 7.0f, 1.0f - static_cast<float>(i) / 7.0f, 0.5f, 1};
        painter.fillSector(centre, 20, 90, static_cast<float>(i) * 45, static_cast<float>(i + 1) * 45, colours[i]);
    }
    for (int i = 0; i < 8; ++i) {
        // The outer probes stay 5 degrees from the sector's edges, about 5 pixels at distance 60,
        // clear of the anti-aliased seam with the next sector.
        for (float inside : {5.0f, 22.5f, 40.0f}) {
            Vec2 point = onClock(centre, static_cast<float>(i) * 45 + inside, 60);
            expectColor(at(painter, point), colours[i], 2 * kByte,
                        "sector " + std::to_string(i) + " at +" + std::to_string(inside) + " degrees");
        }
    }
    expectColor(painter.pixel(100, 100), kClear, 0, "the hole inside the inner radius");
    expectColor(at(painter, onClock(centre, 10, 95)), kClear, 0, "beyond the outer radius");
}

TEST(Painter, SectorOfMoreThanHalfATurnIsNotConvexAndStillExact)
{
    Bitmap bitmap = Painter::canvas(100, 100);
    Painter painter(bitmap);
    painter.fillSector({50, 50}, 0, 40, 90, 360, kRed); // three quarters: all but the top-right
    for (float degrees : {100.0f, 180.0f, 270.0f, 350.0f})
        expectColor(at(painter, onClock({50, 50}, degrees, 25)), kRed, 0, std::to_string(degrees) + " degrees");
    // These points lie inside the convex hull of the shape: its chord from (50, 10) to (90, 50)
    // passes about 28 from the centre, and the probes are at 25. Filling the sector as if it were
    // convex would paint them.
    for (float degrees : {10.0f, 45.0f, 80.0f})
        expectColor(at(painter, onClock({50, 50}, degrees, 25)), kClear, 0, std::to_string(degrees) + " degrees");
}

TEST(Painter, ConcavePolygonAndOverlappingOutlinesFillEvenOdd)
{
    Bitmap bitmap = Painter::canvas(100, 100);
    Painter painter(bitmap);
    // An L shape: concave at (40, 40).
    std::vector<Vec2> ell{{10, 10}, {40, 10}, {40, 60}, {90, 60}, {90, 90}, {10, 90}};
    painter.fillPolygon(ell, kRed);
    expectColor(painter.pixel(20, 20), kRed, 0, "upright of the L");
    expectColor(painter.pixel(80, 80), kRed, 0, "foot of the L");
    // The notch is inside the bounding box, but a ray going left from it crosses the edges at x =
    // 40 and x = 10, an even count.
    expectColor(painter.pixel(70, 30), kClear, 0, "the notch");

    // A square inside a square is a hole.
    Bitmap framed = Painter::canvas(100, 100);
    Painter frame(framed);
    // Both squares are listed in the same direction, so a non-zero winding rule would fill the
    // inner one; only even-odd leaves the hole.
    frame.fillContours({{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}}, kBlue);
    expectColor(frame.pixel(20, 50), kBlue, 0, "the frame");
    expectColor(frame.pixel(50, 50), kClear, 0, "the hole");
    // Edges on pixel boundaries stay crisp: the pixel just outside is untouched.
    expectColor(frame.pixel(9, 50), kClear, 0, "left of the frame");
    expectColor(frame.pixel(10, 50), kBlue, 0, "first pixel of the frame");
}

TEST(Painter, GradientsRunFromTheirFirstColourToTheirLast)
{
    Bitmap bitmap = Painter::canvas(40, 100);
    Painter painter(bitmap);
    painter.fillRoundedRect({0, 0, 40, 100}, 10, Paint::vertical(0, 100, kRed, kBlue));
    // Gradients are sampled at pixel centres: row 0 is at 0.5 of 100, hence 0.995 red, and row 49
    // is at 49.5, hence 0.505.
    expectColor(painter.pixel(20, 0), {0.995f, 0, 0.005f, 1}, 2 * kByte, "top row");
    expectColor(painter.pixel(20, 99), {0.005f, 0, 0.995f, 1}, 2 * kByte, "bottom row");
    expectColor(painter.pixel(20, 49), {0.505f, 0, 0.495f, 1}, 2 * kByte, "middle");
    EXPECT_LT(painter.pixel(0, 0).a, 0.05f) << "rounded corner is cut away";

    Bitmap disc = Painter::canvas(100, 100);
    Painter radial(disc);
    radial.fillCircle({50, 50}, 40, Paint::radial({50, 50}, 40, {1, 1, 1, 1}, {0, 0, 0, 1}));
    EXPECT_GT(radial.pixel(50, 50).r, 0.97f);
    // The pixel's centre is at x = 70.5, 20.5 from the middle of a radius of 40, which leaves
    // about 0.49 of the white.
    EXPECT_NEAR(radial.pixel(70, 50).r, 1.0f - 20.5f / 40.0f, 0.02f);
    EXPECT_LT(radial.pixel(88, 50).r, 0.1f);
}

TEST(Painter, StrokesHaveTheirWidth)
{
    Bitmap bitmap = Painter::canvas(100, 40);
    Painter painter(bitmap);
    // Ten wide about y = 20 covers 15 to 25, so rows 15 and 24 are the outermost full ones.
    painter.strokeLine({10, 20}, {90, 20}, 10, kRed, engine::LineCap::Butt);
    expectColor(painter.pixel(50, 15), kRed, 0, "top edge row inside");
    expectColor(painter.pixel(50, 24), kRed, 0, "bottom edge row inside");
    expectColor(painter.pixel(50, 26), kClear, 0, "below the stroke");
    expectColor(painter.pixel(5, 20), kClear, 0, "before a butt end");

    Bitmap round = Painter::canvas(100, 40);
    Painter rounded(round);
    rounded.strokeLine({10, 20}, {90, 20}, 10, kRed, engine::LineCap::Round);
    // The cap reaches 5 past the end at x = 10, so pixel 7 is covered here, where a butt end would
    // leave it clear.
    expectColor(rounded.pixel(7, 20), kRed, 0, "inside a round cap");
}

TEST(Painter, StarAndHeartAreFilledInTheMiddleAndEmptyBetweenTheirLobes)
{
    Bitmap bitmap = Painter::canvas(200, 100);
    Painter painter(bitmap);
    painter.fillStar({50, 50}, 45, 18, 5, kRed);
    painter.fillHeart({150, 50}, 90, kRed);
    expectColor(painter.pixel(50, 50), kRed, 0, "star centre");
    expectColor(painter.pixel(50, 8), kRed, 0, "top tip of the star");
    // About 40 from the centre, this is within the outer radius of 45, so only the gap between
    // tips can leave it empty.
    expectColor(painter.pixel(64, 12), kClear, 0, "between the star's first two tips");
    expectColor(painter.pixel(150, 50), kRed, 0, "heart centre");
    expectColor(painter.pixel(150, 12), kClear, 0, "the dip between the heart's lobes");
    expectColor(painter.pixel(125, 25), kRed, 0, "the heart's left lobe");
}

TEST(Painter, ShadowFallsBelowTheShapeAndTheShapeStaysOnTop)
{
    Bitmap bitmap = Painter::canvas(100, 100, {1, 1, 1, 1});
    Painter painter(bitmap);
    // The shadow is painter state and must be set before the fill that casts it.
    painter.setShadow({0, 10}, {0, 0, 0, 0.5f}, 4);
    painter.fillRect({20, 20, 60, 40}, kRed);
    painter.clearShadow();
    expectColor(painter.pixel(50, 40), kRed, 0, "the shape");
    // The rectangle ends at y = 60 and its shadow, moved down by 10, at 70, so row 65 shows shadow
    // alone. Row 72, probed below, is just past that unblurred end.
    Color shadow = painter.pixel(50, 65);
    EXPECT_LT(shadow.r, 0.8f) << "shadow below the shape";
    EXPECT_NEAR(shadow.r, shadow.b, kByte) << "the shadow is grey";
    expectColor(painter.pixel(50, 10), {1, 1, 1, 1}, 0, "above, where no shadow falls");
    // Soft: the shadow fades out instead of stopping at a hard edge.
    EXPECT_GT(painter.pixel(50, 72).r, shadow.r);
}

TEST(Painter, DrawBitmapScalesAnotherBitmapIn)
{
    Bitmap icon = Painter::canvas(2, 2, kRed);
    Bitmap bitmap = Painter::canvas(20, 20, kBlue);
    Painter painter(bitmap);
    painter.drawBitmap(icon, {5, 5, 10, 10});
    // All four icon pixels are red, so any mix of them in scaling is still red, up to rounding.
    expectColor(painter.pixel(10, 10), kRed, kByte, "inside the destination");
    expectColor(painter.pixel(2, 2), kBlue, 0, "outside the destination");
}

} // namespace
