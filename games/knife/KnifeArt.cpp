/*
 * Paints the game's sprites, each function filling a fresh canvas from back to front and returning
 * it. The functions share no changing state, only constants: the target's layers and the wedge
 * take their sizes from kTargetRadius, so they keep fitting when it changes. A knife is put
 * together from a kStyles row, whose blade shape bladeOutline turns into the polygon that knife()
 * fills twice. Coordinates are pixels with y growing downwards.
 */
#include "games/knife/KnifeArt.h"

#include "engine/gfx/Painter.h"
#include "shell/art/ArtKit.h"

#include <array>
#include <cmath>
#include <vector>

namespace HitReward::art {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;
using shell::art::darker;
using shell::art::hex;
using shell::art::lighter;

namespace {

constexpr float kPi = 3.14159265f;
// A whole wedge is therefore 45 degrees, and eight of them close the circle.
constexpr float kHalfWedge = 22.5f; // degrees either side of a piece's direction

// Clock angles start at 12 o'clock and grow clockwise, hence sine for x and a subtracted cosine
// for y: 90 gives centre.x + radius, and 180 gives centre.y + radius, the lowest point.
Vec2 onCircle(Vec2 centre, float radius, float clockDegrees)
{
    float a = clockDegrees * kPi / 180;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// Each shape needs its own case in bladeOutline; a value without one gets an empty outline, so no
// blade is drawn.
enum class Blade { Chef, Dagger, Tanto, Bowie, Kunai, Serrated, Curved };

struct KnifeStyle {
    Blade blade;
    Color steel;
    Color guard;
    Color handle;
    bool ringPommel;
};

// The row number is the style number passed to knife(), so reordering rows changes which picture a
// style shows. Dagger and Chef appear twice and differ there only in their colours.
const std::array<KnifeStyle, kKnifeStyles> kStyles{{
    {Blade::Chef, hex(0xe8eef5), hex(0x3a3f47), hex(0x7a4a22), false},
    {Blade::Dagger, hex(0xdfe7f0), hex(0xf2b52a), hex(0x8a1d3a), false},
    {Blade::Tanto, hex(0xcfd8e2), hex(0x22262c), hex(0x1f5fbf), false},
    {Blade::Bowie, hex(0xe4e9ef), hex(0xb87333), hex(0x5a3417), false},
    {Blade::Kunai, hex(0x9aa6b4), hex(0x2b2f36), hex(0x2e2e36), true},
    {Blade::Serrated, hex(0xe9eef4), hex(0x2fbf6b), hex(0x1a7a45), false},
    {Blade::Curved, hex(0xdde5ee), hex(0x7b3fe0), hex(0x4b1f96), false},
    {Blade::Dagger, hex(0xffe08a), hex(0xf2b52a), hex(0xd8195a), false},
    {Blade::Chef, hex(0x5e6672), hex(0xff5a36), hex(0x222222), false},
}};

// The blade's outline in a 50 x 160 canvas, tip at the top, base at y 88.
std::vector<Vec2> bladeOutline(Blade blade)
{
    constexpr float base = 88;
    switch (blade) {
    case Blade::Chef:
        return {{25, 3}, {33, 22}, {36, 50}, {36, base}, {15, base}, {15, 40}, {19, 18}};
    case Blade::Dagger:
        return {{25, 2}, {34, 30}, {34, base}, {16, base}, {16, 30}};
    case Blade::Tanto:
        return {{30, 6}, {35, 20}, {35, base}, {15, base}, {15, 18}};
    case Blade::Bowie:
        return {{18, 4}, {26, 12}, {35, 34}, {36, base}, {15, base}, {15, 22}, {21, 18}};
    case Blade::Kunai:
        return {{25, 4}, {36, 46}, {29, base}, {21, base}, {14, 46}};
    case Blade::Serrated: {
        std::vector<Vec2> outline{{25, 3}, {35, 24}};
        // y runs 30, 38 and so on to 86, cutting eight notches 3 pixels deep. The last notch
        // reaches y 90, which the guard, painted later from 87 to 98, covers.
        for (float y = 30; y < base; y += 8) {
            outline.push_back({35, y});
            outline.push_back({32, y + 4});
        }
        outline.push_back({35, base});
        outline.push_back({15, base});
        outline.push_back({15, 28});
        return outline;
    }
    case Blade::Curved: {
        std::vector<Vec2> outline;
        // The right side is traced from tip to base and the left side below from base to tip, so
        // the points form one closed loop. At t = 0 the right side is at (29, 4), and at t = 1 at
        // (37, 88).
        for (int i = 0; i <= 10; ++i) {
            float t = static_cast<float>(i) / 10;
            outline.push_back({37 - 4 * std::sin(t * kPi) - 8 * (1 - t) * (1 - t), 4 + t * (base - 4)});
        }
        // Counts down to keep the loop's direction: it starts at (16, 88) and ends at (26, 16),
        // from where the polygon closes to the tip.
        for (int i = 10; i >= 0; --i) {
            float t = static_cast<float>(i) / 10;
            outline.push_back({16 - 3 * std::sin(t * kPi) + 6 * (1 - t) * (1 - t) + 4 * (1 - t), 16 + t * (base - 16)});
        }
        return outline;
    }
    }
    return {};
}

} // namespace

// The target's sprites are square, centred on the target, sized from kTargetRadius.
constexpr float kLogRadius = kTargetRadius + 6;
// With a target radius of 205 the band spans 203 to 225. The log (211) and the wedges (205) both
// reach past its inner edge, so no gap opens between them.
constexpr float kBandInner = kTargetRadius - 2;
constexpr float kBandOuter = kTargetRadius + 20;

Bitmap targetShadow()
{
    // The radius is 245, 20 past the band's outer edge. The shade fades from 0.8 of it (196) to
    // nothing at 245, so a soft rim shows around the band.
    float r = kBandOuter + 20;
    int side = static_cast<int>(2 * r);
    Bitmap art = Painter::canvas(side, side);
    Painter painter(art);
    painter.fillCircle({r, r}, r, Paint::radial({r, r}, r, {{0.8f, Color{0, 0, 0, 0.45f}}, {1, Color{0, 0, 0, 0}}}));
    return art;
}

Bitmap targetLog()
{
    // Two pixels of margin keep the circle's smoothed edge inside the canvas.
    float half = kLogRadius + 2;
    int side = static_cast<int>(2 * half);
    Bitmap art = Painter::canvas(side, side);
    Painter painter(art);
    Vec2 c{half, half};
    painter.fillCircle(c, kLogRadius, Paint::radial({half * 0.9f, half * 0.8f}, kLogRadius * 1.25f,
                                                    {{0, hex(0xf3c27a)}, {0.7f, hex(0xd08a45)}, {1, hex(0x8a4f22)}}));
    // Growth rings, a little off centre as in a real log.
    for (int ring = 1; ring <= 8; ++ring) {
        // The sine makes the spacing slightly uneven: ring 1 has radius 27.4 and ring 8 about 196,
        // which stays inside the log even with the shifted centre.
        float r = 24.0f * static_cast<float>(ring) + 4 * std::sin(static_cast<float>(ring));
        painter.strokeCircle({c.x + 3, c.y - 2}, r, 2.2f, Color{0.45f, 0.24f, 0.08f, 0.28f});
    }
    // A few radial cracks.
    for (float a : {35.0f, 160.0f, 250.0f}) {
        painter.strokeLine(onCircle(c, 40, a), onCircle(c, 150, a + 4), 2, Color{0.35f, 0.18f, 0.05f, 0.35f});
    }
    return art;
}

Bitmap targetBand()
{
    float half = kBandOuter + 10;
    int side = static_cast<int>(2 * half);
    Bitmap art = Painter::canvas(side, side);
    Painter painter(art);
    Vec2 c{half, half};
    // Only the dark base ring casts the shadow. It is cleared before the steel goes on, or the
    // later layers would cast shadows onto the ring as well.
    painter.setShadow({0, 6}, Color{0, 0, 0, 0.45f}, 10);
    painter.fillRing(c, kBandInner - 3, kBandOuter, hex(0x3b2a1e));
    painter.clearShadow();
    // Steel lit from above: bright on top, dark at the bottom.
    painter.fillRing(c, kBandInner, kBandOuter - 3,
                     Paint::linear({half, 10}, {half, 2 * half - 10}, {{0, hex(0xf4f7fb)}, {0.45f, hex(0xaab4c0)}, {1, hex(0x4a5360)}}));
    painter.strokeCircle(c, (kBandInner + kBandOuter) / 2 - 1, 1.5f, Color{1, 1, 1, 0.35f});
    painter.strokeCircle(c, kBandInner, 2, Color{0.1f, 0.06f, 0.03f, 0.6f});
    return art;
}

Bitmap targetHub()
{
    Bitmap art = Painter::canvas(110, 110);
    Painter painter(art);
    // The centre sits 2 pixels above the canvas middle, leaving 13 pixels below the disc and 9
    // above for a shadow that falls downwards.
    Vec2 c{55, 53};
    painter.setShadow({0, 4}, Color{0, 0, 0, 0.5f}, 7);
    painter.fillCircle(c, 44, hex(0x3b2a1e));
    painter.clearShadow();
    painter.fillCircle(c, 40, Paint::radial({44, 40}, 64, {{0, hex(0xfafcff)}, {0.5f, hex(0xaab4c0)}, {1, hex(0x4a5360)}}));
    painter.fillCircle(c, 24, Paint::radial({48, 44}, 36, {{0, hex(0xff8aa8)}, {0.6f, hex(0xe0245a)}, {1, hex(0x8a0c3a)}}));
    painter.fillStar(c, 17, 7.5f, 5, Paint::vertical(36, 70, hex(0xfffbe0), hex(0xffc83a)));
    painter.fillEllipse({44, 36}, {14, 6}, Color{1, 1, 1, 0.55f});
    return art;
}

Bitmap pieceWedge()
{
    float radius = kTargetRadius;
    // The wedge is widest where its edges meet the arc: 2 * 205 * sin(22.5 degrees) is 156.9,
    // rounded up to 157, plus 4 pixels of margin makes 161.
    int width = static_cast<int>(std::ceil(2 * radius * std::sin(kHalfWedge * kPi / 180))) + 4;
    int height = static_cast<int>(radius) + 4;
    Bitmap art = Painter::canvas(width, height);
    Painter painter(art);
    Vec2 apex{static_cast<float>(width) / 2, 2};
    // Clock-face angle 180 is 6 o'clock: the wedge points down, as a piece does at rotation 0.
    painter.fillSector(apex, 0, radius, 180 - kHalfWedge, 180 + kHalfWedge,
                       Paint::radial(apex, radius, {{0, Color{0.7f, 0.7f, 0.7f, 1}}, {0.5f, Color{0.95f, 0.95f, 0.95f, 1}},
                                                    {0.93f, Color{1, 1, 1, 1}}, {1, Color{0.8f, 0.8f, 0.8f, 1}}}));
    // Wood grain shows through the paint.
    for (int ring = 2; ring <= 8; ++ring) {
        // Uses the log's basic spacing of 24 pixels, from 48 to 192. Each ring is a sector 2.2
        // pixels thick, so it ends at the wedge's edges.
        float r = 24.0f * static_cast<float>(ring);
        painter.fillSector(apex, r - 1.1f, r + 1.1f, 180 - kHalfWedge, 180 + kHalfWedge, Color{0.3f, 0.15f, 0.05f, 0.14f});
    }
    // Dark seams along both edges.
    painter.strokeLine(apex, onCircle(apex, radius, 180 - kHalfWedge), 2.5f, Color{0.22f, 0.1f, 0.03f, 0.7f});
    painter.strokeLine(apex, onCircle(apex, radius, 180 + kHalfWedge), 2.5f, Color{0.22f, 0.1f, 0.03f, 0.7f});
    return art;
}

Bitmap knife(int style)
{
    // The remainder keeps the index inside the table whatever the number: style 9 shows row 0
    // again.
    const KnifeStyle& look = kStyles[static_cast<std::size_t>(style) % kStyles.size()];
    Bitmap art = Painter::canvas(50, 160);
    Painter painter(art);
    std::vector<Vec2> blade = bladeOutline(look.blade);
    painter.setShadow({2, 3}, Color{0, 0, 0, 0.35f}, 4);
    // The full outline goes down first in dark steel; the smaller face painted over it leaves this
    // showing as a rim.
    painter.fillPolygon(blade, darker(look.steel, 0.35f));
    painter.clearShadow();
    // The steel: a bright bevel on the left, darker towards the edge on the right.
    std::vector<Vec2> face;
    // Narrows the outline to 86 percent about the middle line x = 25, so x 36 becomes 34.46, and
    // lowers the tip by 1.5. Points from y 80 down keep their height, so the face still meets the
    // guard.
    for (Vec2 p : blade)
        face.push_back({25 + (p.x - 25) * 0.86f, p.y + (p.y < 80 ? 1.5f : 0)});
    painter.fillPolygon(face, Paint::linear({14, 0}, {36, 0}, {{0, lighter(look.steel, 0.4f)}, {0.45f, look.steel},
                                                                 {1, darker(look.steel, 0.3f)}}));
    // A polished line along the spine of the straight blades.
    if (look.blade != Blade::Curved && look.blade != Blade::Kunai)
        painter.strokeLine({22, 24}, {22, 84}, 2, Color{1, 1, 1, 0.55f});
    // Guard, grip with two rivets, pommel.
    painter.fillRoundedRect({7, 87, 36, 11}, 5, Paint::vertical(87, 98, lighter(look.guard, 0.3f), darker(look.guard, 0.3f)));
    // Starts at y 97, one pixel under the guard's lower edge at 98, so no seam shows; the pommel
    // overlaps its lower end in the same way.
    painter.fillRoundedRect({15, 97, 20, 52}, 7, Paint::linear({15, 0}, {35, 0}, {{0, lighter(look.handle, 0.25f)},
                                                                                    {0.5f, look.handle}, {1, darker(look.handle, 0.4f)}}));
    for (float y : {106.0f, 122.0f, 138.0f})
        painter.strokeLine({16, y}, {34, y + 4}, 1.5f, Color{0, 0, 0, 0.25f});
    painter.fillCircle({25, 112}, 2.6f, hex(0xe8e8e8));
    painter.fillCircle({25, 132}, 2.6f, hex(0xe8e8e8));
    if (look.ringPommel) {
        painter.strokeCircle({25, 152}, 6, 3, lighter(look.guard, 0.5f));
    } else {
        painter.fillCircle({25, 151}, 7, Paint::radial({23, 149}, 9, lighter(look.guard, 0.5f), darker(look.guard, 0.2f)));
    }
    return art;
}

Bitmap woodChip()
{
    Bitmap art = Painter::canvas(28, 16);
    Painter painter(art);
    std::array<Vec2, 5> chip{Vec2{2, 9}, Vec2{10, 2}, Vec2{26, 5}, Vec2{22, 13}, Vec2{8, 14}};
    painter.fillPolygon(chip, Paint::linear({2, 2}, {26, 14}, hex(0xf5c98a), hex(0x9a5a26)));
    return art;
}

} // namespace HitReward::art
