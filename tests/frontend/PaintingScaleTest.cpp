// Art painted at a scale: canvases come out that many pixels a unit, and every painter operation
// (positions, radii, stroke widths, gradients, shadows, drawn bitmaps, erasing) scales with them, so
// art painted small looks as the same art painted at its own size and averaged down.

#include "engine/gfx/PaintingScale.h"
#include "engine/gfx/Painter.h"
#include "frontend/TextureStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PaintingScale;
using engine::Vec2;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// A piece of art using every kind of operation, 200 x 160 units.
Bitmap sampler()
{
    Bitmap art = Painter::canvas(200, 160);
    Painter painter(art);
    painter.setShadow({0, 6}, Color{0, 0, 0, 0.4f}, 8);
    painter.fillRoundedRect({10, 10, 180, 110}, 24, Paint::vertical(10, 120, Color{1, 0.8f, 0.2f, 1}, Color{0.8f, 0.3f, 0.1f, 1}));
    painter.clearShadow();
    painter.fillCircle({60, 60}, 30, Paint::radial({50, 50}, 34, kWhite, Color{0.2f, 0.4f, 1, 1}));
    painter.strokeCircle({140, 60}, 24, 6, kRed);
    painter.fillSector({140, 60}, 0, 16, 30, 150, Color{0.1f, 0.8f, 0.3f, 0.8f});
    painter.fillStar({100, 135}, 20, 8, 5, Color{1, 1, 0.3f, 1});
    painter.fillEllipse({170, 135}, {22, 12}, Color{0.6f, 0.2f, 0.8f, 0.9f});
    painter.strokeLine({20, 100}, {180, 100}, 1, kWhite);
    painter.strokeLine({20, 150}, {60, 125}, 5, Color{0, 0, 0, 0.7f}, engine::LineCap::Butt);
    const Vec2 zigzag[] = {{20, 20}, {40, 35}, {60, 20}, {80, 35}};
    painter.strokePolyline(zigzag, 3, Color{0.2f, 0.9f, 0.9f, 1});
    painter.strokeRoundedRect({14, 14, 172, 102}, 20, 2, Color{1, 1, 1, 0.6f});
    painter.eraseRoundedRect({90, 70, 30, 20}, 6);
    Bitmap blob = Painter::canvas(16, 16);
    Painter(blob).fillCircle({8, 8}, 7, Paint::radial({6, 6}, 9, kWhite, Color{0, 0.5f, 0, 1}));
    painter.drawBitmap(blob, {150, 90, 32, 24}, 0.8f);
    return art;
}

// The largest premultiplied channel difference of each pixel, in 255ths.
std::vector<int> differences(const Bitmap& a, const Bitmap& b)
{
    std::vector<int> result;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        int largest = std::abs(static_cast<int>(a.pixels[i] >> 24) - static_cast<int>(b.pixels[i] >> 24));
        for (int shift : {0, 8, 16}) {
            int ca = static_cast<int>((a.pixels[i] >> shift) & 0xFF) * static_cast<int>(a.pixels[i] >> 24) / 255;
            int cb = static_cast<int>((b.pixels[i] >> shift) & 0xFF) * static_cast<int>(b.pixels[i] >> 24) / 255;
            largest = std::max(largest, std::abs(ca - cb));
        }
        result.push_back(largest);
    }
    return result;
}

TEST(PaintingScale, CanvasesComeOutAtTheScaleAndPaintersMeasureInUnits)
{
    {
        PaintingScale scale(2.5f, 2);
        Bitmap art = Painter::canvas(10, 7);
        EXPECT_EQ(art.width, 25);
        EXPECT_EQ(art.height, 14);
        EXPECT_EQ(art.widthInUnits(), 10);
        EXPECT_EQ(art.heightInUnits(), 7);
        Painter painter(art);
        EXPECT_EQ(painter.width(), 10);
        EXPECT_EQ(painter.height(), 7);
        {
            PaintingScale tiny(0.01f, 0.01f);
            EXPECT_EQ(Painter::canvas(10, 7).width, 1) << "a canvas of units has at least a pixel";
            EXPECT_EQ(Painter::canvas(0, 7).width, 0);
        }
        EXPECT_EQ(PaintingScale::current(), (Vec2{2.5f, 2})) << "the outer scope holds again";
    }
    EXPECT_EQ(PaintingScale::current(), (Vec2{1, 1}));
    EXPECT_EQ(Painter::canvas(10, 7).width, 10);
}

// Painted at half size or at 0.625 (the default window's scale), the art is its own-size painting
// averaged down: a few edge pixels differ where layers share an edge (each layer's edge is
// anti-aliased on its own, and painted small they stack up over fewer pixels).
TEST(PaintingScale, ArtPaintedSmallIsItsOwnSizePaintingAveragedDown)
{
    Bitmap own = sampler();
    for (float scale : {0.5f, 0.625f}) {
        Bitmap small;
        {
            PaintingScale painting(scale, scale);
            small = sampler();
        }
        ASSERT_EQ(small.width, std::lround(200 * scale));
        ASSERT_EQ(small.height, std::lround(160 * scale));
        std::vector<int> d = differences(small, frontend::TextureStore::downscaled(own, small.width, small.height));
        double mean = 0;
        for (int v : d)
            mean += v;
        mean /= static_cast<double>(d.size());
        std::sort(d.begin(), d.end());
        EXPECT_LE(mean, 2.0) << "scale " << scale;
        EXPECT_LE(d[d.size() * 99 / 100], 32) << "scale " << scale;
    }
}

// Where the scaled shapes end, in pixels of a bitmap painted three pixels a unit.
TEST(PaintingScale, PositionsRadiiWidthsAndShadowsScale)
{
    struct Case {
        const char* what;
        void (*paint)(Painter&);
        Vec2 insidePixel;
        Vec2 outsidePixel;
    };
    const Case cases[] = {
        {"circle of radius 10 at (20, 20): inside at 9.5, outside at 10.5",
         [](Painter& p) { p.fillCircle({20, 20}, 10, kRed); }, {(20 + 9.5f) * 3, 60}, {(20 + 10.5f) * 3, 60}},
        {"line 4 wide along y = 20: 2 either side",
         [](Painter& p) { p.strokeLine({5, 20}, {35, 20}, 4, kRed); }, {60, (20 + 1.7f) * 3}, {60, (20 + 2.3f) * 3}},
        {"ring of radius 12, 2 wide: from 11 to 13",
         [](Painter& p) { p.strokeCircle({20, 20}, 12, 2, kRed); }, {60, (20 - 12.8f) * 3}, {60, (20 - 13.3f) * 3}},
        {"ring of radius 12, 2 wide: empty inside",
         [](Painter& p) { p.strokeCircle({20, 20}, 12, 2, kRed); }, {60, (20 - 11.2f) * 3}, {60, (20 - 10.6f) * 3}},
        {"rounded corner of radius 8: the corner itself is cut",
         [](Painter& p) { p.fillRoundedRect({4, 4, 32, 32}, 8, kRed); }, {(4 + 3) * 3, (4 + 3) * 3}, {(4 + 1) * 3, (4 + 1) * 3}},
        {"shadow 5 below a bar 4 high",
         [](Painter& p) {
             p.setShadow({0, 5}, Color{0, 0, 0, 1});
             p.fillRect({4, 10, 32, 4}, kRed);
         },
         {60, (10 + 4 + 4.5f) * 3}, {60, (10 + 4 + 5.5f) * 3}},
    };
    for (const Case& c : cases) {
        PaintingScale scale(3, 3);
        Bitmap art = Painter::canvas(40, 40);
        ASSERT_EQ(art.width, 120);
        Painter painter(art);
        c.paint(painter);
        auto alphaAt = [&](Vec2 at) { return painter.pixel(static_cast<int>(at.x), static_cast<int>(at.y)).a; };
        EXPECT_GT(alphaAt(c.insidePixel), 0.9f) << c.what;
        EXPECT_LT(alphaAt(c.outsidePixel), 0.1f) << c.what;
    }
}

} // namespace
