/*
 * Paints the bitmaps of the scratch card in layers, from the ground up, so the order of the calls
 * decides what covers what. The two faces and the cover share one canvas size and one corner
 * radius, which lets the cover hide either face exactly, and the ticket derives its recess from
 * the same size. Positions are pixels from the top left corner of the bitmap being painted.
 */
#include "games/scratch/ScratchArt.h"

#include "engine/gfx/Painter.h"
#include "shell/art/ArtKit.h"
#include "shell/art/UiArt.h"

#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace LuckyScratch::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::PixelRect;
using engine::Vec2;
using shell::art::hex;
using shell::art::sparkle;

namespace {

// Float copies of the window size, so that halves and offsets need no casts and no integer
// division.
constexpr float kW = kWindowWidth;
constexpr float kH = kWindowHeight;
// Shared by the grounds, edges, cover and recess; an outline set in or out by some pixels changes
// its radius to match, which keeps the curves nearly parallel.
constexpr float kCorner = 24;

Bitmap windowCanvas() { return Painter::canvas(kWindowWidth, kWindowHeight); }

// The ground of a face: the window's rounded shape lit from its centre through `stops`.
void faceGround(Painter& painter, std::vector<engine::GradientStop> stops)
{
    // The corners of the canvas are about 314 px from its centre, so a radius of 330 brings the
    // last stop almost fully into view there.
    painter.fillRoundedRect({0, 0, kW, kH}, kCorner, Paint::radial({kW / 2, kH / 2}, 330, std::move(stops)));
}

// The light inner edge of a face.
void faceEdge(Painter& painter, float alpha)
{
    painter.strokeRoundedRect({3, 3, kW - 6, kH - 6}, kCorner - 3, 4, Color{1, 1, 1, alpha});
}

// Light rays from the centre of a face.
void rays(Painter& painter, Vec2 centre, Color color, int count)
{
    // Steps of two leave a gap as wide as a ray: a count of 24 gives 12 rays of 15 degrees,
    // starting at 0, 30, 60 and so on. The count should be even, or the last ray touches the
    // first.
    for (int i = 0; i < count; i += 2) {
        float start = static_cast<float>(i) * 360.0f / static_cast<float>(count);
        painter.fillSector(centre, 0, 420, start, start + 360.0f / static_cast<float>(count),
                           Paint::radial(centre, 420, color, Color{color.r, color.g, color.b, 0}));
    }
}

} // namespace

Bitmap background()
{
    // The qualification is needed: plain background in this namespace names this function, which
    // takes no arguments.
    Bitmap art = shell::art::background(hex(0x22c9b4), hex(0x03231f));
    Painter painter(art);
    shell::art::scatterSparkles(painter, 5, 22, 0.3f);
    return art;
}

Bitmap ticket()
{
    Bitmap art = Painter::canvas(640, 520);
    Painter painter(art);
    shell::art::goldFrame(painter, {8, 8, 624, 500}, 40);
    PixelRect body{26, 26, 588, 464};
    // The body lies 18 px inside the gold frame on all four sides, which leaves that much of the
    // frame as a rim.
    painter.fillRoundedRect(body, 28, Paint::radial({320, 150}, 520, {{0, hex(0xff6fb0)}, {0.55f, hex(0xd6247a)},
                                                                      {1, hex(0x7a0c4a)}}));
    // Perforations down both sides, like a ticket torn from a roll.
    for (int i = 0; i < 11; ++i) {
        // Eleven holes a side, from y 56 to y 456.
        float y = 56 + static_cast<float>(i) * 40;
        for (float x : {44.0f, 596.0f})
            painter.fillCircle({x, y}, 6, hex(0x5a0836, 0.85f));
    }
    // The recess the faces lie in, 50 px down from the centre line of the ticket.
    PixelRect recess{320 - kW / 2 - 8, 300 - kH / 2 - 8, kW + 16, kH + 16};
    // With a 540 by 320 window the recess is 556 by 336 at (42, 132): a margin of 8 px all round,
    // with the corner radius larger by the same 8.
    painter.fillRoundedRect(recess, kCorner + 8, hex(0x3a0626, 0.9f));
    painter.strokeRoundedRect(recess, kCorner + 8, 3, Paint::vertical(recess.y, recess.y + recess.height, hex(0xfff3b0),
                                                                       hex(0xc77d0a)));
    for (Vec2 at : {Vec2{70, 62}, Vec2{570, 62}, Vec2{110, 104}, Vec2{530, 104}})
        sparkle(painter, at, 12, 0.9f);
    painter.strokeRoundedRect({30, 30, 580, 456}, 26, 2, Color{1, 1, 1, 0.3f});
    return art;
}

Bitmap winningFace()
{
    Bitmap art = windowCanvas();
    Painter painter(art);
    faceGround(painter, {{0, hex(0xfff6c0)}, {0.5f, hex(0xffc93a)}, {1, hex(0xe8891a)}});
    rays(painter, {kW / 2, kH / 2}, Color{1, 1, 1, 0.35f}, 24);
    // Coins heaped in the two lower corners.
    const std::array<Vec2, 6> heap{Vec2{70, 250}, Vec2{118, 268}, Vec2{92, 210}, Vec2{470, 250}, Vec2{422, 268},
                                   Vec2{448, 210}};
    // The heaps mirror each other about x 270, as 70 and 470 do. The upper coin of each comes last
    // in its group and so lies over the two below.
    for (Vec2 at : heap)
        shell::art::coin(painter, at, 36);
    for (Vec2 at : {Vec2{60, 60}, Vec2{480, 56}, Vec2{150, 110}, Vec2{392, 112}})
        sparkle(painter, at, 16, 0.95f);
    faceEdge(painter, 0.6f);
    return art;
}

Bitmap losingFace()
{
    Bitmap art = windowCanvas();
    Painter painter(art);
    faceGround(painter, {{0, hex(0xdfe8f5)}, {0.6f, hex(0x9fb2cc)}, {1, hex(0x5f7190)}});
    // A faint pattern of four-leaf clovers that did not bring luck this time.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Odd rows shift by 52, about half the column spacing of 105, so the clovers are
            // staggered: row 0 starts at x 60, row 1 at x 112.
            Vec2 at{60 + static_cast<float>(column) * 105 + static_cast<float>(row % 2) * 52, 56 + static_cast<float>(row) * 104};
            for (int leaf = 0; leaf < 4; ++leaf) {
                // Quarter turns from 45 degrees put the leaves on the diagonals, about 7.8 px from
                // the middle both ways; with a radius of 10 they overlap into one clover.
                float angle = static_cast<float>(leaf) * 1.5708f + 0.785f;
                painter.fillCircle({at.x + 11 * std::cos(angle), at.y + 11 * std::sin(angle)}, 10, hex(0x7f93b0, 0.35f));
            }
        }
    }
    faceEdge(painter, 0.5f);
    return art;
}

Bitmap silverCover()
{
    Bitmap art = windowCanvas();
    Painter painter(art);
    // Brushed metal: broad diagonal bands of light and shade ...
    painter.fillRoundedRect({0, 0, kW, kH}, kCorner,
                            Paint::linear({0, 0}, {kW, kH}, {{0, hex(0x8d939f)}, {0.18f, hex(0xe9edf3)}, {0.34f, hex(0xa3a9b4)},
                                                             {0.52f, hex(0xf6f8fb)}, {0.7f, hex(0x9aa1ad)},
                                                             {0.86f, hex(0xdde2ea)}, {1, hex(0x8a909c)}}));
    // ... under fine horizontal grain.
    std::minstd_rand grain(3);
    // The fixed seed gives the same grain on every run. The draws are taken in the order y, x,
    // length, shade, and reordering them changes the picture.
    for (int i = 0; i < 140; ++i) {
        // Gives 6 to 313, which keeps the lines off the top and bottom edges.
        float y = 6 + static_cast<float>(grain() % static_cast<unsigned>(kH - 12));
        float x = static_cast<float>(grain() % 200);
        float length = 120 + static_cast<float>(grain() % 260);
        float shade = (grain() % 2) ? 1.0f : 0.0f;
        // A line may start at up to 199 and be up to 379 long, so its end is capped at 532, 8 px
        // short of the right edge.
        painter.strokeLine({x, y}, {std::min(kW - 8, x + length), y}, 1, Color{shade, shade, shade, 0.08f});
    }
    // Embossed coins in a row: the promise under the silver.
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x 120, 270 and 420, halfway down the cover.
        Vec2 at{kW / 2 + (static_cast<float>(i) - 1) * 150, kH / 2};
        // The dark copy goes first, 2 px down and right, so the light one over it looks raised and
        // lit from the upper left; the star repeats this.
        painter.strokeCircle({at.x + 2, at.y + 2}, 46, 6, Color{0.3f, 0.32f, 0.38f, 0.35f});
        painter.strokeCircle(at, 46, 6, Color{1, 1, 1, 0.55f});
        painter.fillStar({at.x + 2, at.y + 2}, 26, 11, 5, Color{0.3f, 0.32f, 0.38f, 0.3f});
        painter.fillStar(at, 26, 11, 5, Color{1, 1, 1, 0.5f});
    }
    // A bevelled rim and a few glints.
    painter.strokeRoundedRect({2, 2, kW - 4, kH - 4}, kCorner - 2, 4, Color{1, 1, 1, 0.7f});
    painter.strokeRoundedRect({7, 7, kW - 14, kH - 14}, kCorner - 6, 2, Color{0.25f, 0.27f, 0.32f, 0.35f});
    for (Vec2 at : {Vec2{96, 64}, Vec2{440, 252}, Vec2{300, 44}})
        sparkle(painter, at, 14, 0.9f);
    return art;
}

} // namespace LuckyScratch::art
