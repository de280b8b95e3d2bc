/*
 * Paints the parts of the fortune wheel, from sector, face and frame to hub, pointer, pins and
 * stand, as separate bitmaps. Keeping them apart lets the scene turn some while others stand
 * still. Depth comes from drawing order, with a shadowed base first and lighter layers on top, and
 * from radial gradients centred up and left of the shape, as if lit from there. The frame and its
 * bulb glow share one canvas size and one bulb formula, so they line up when stacked.
 */
#include "games/wheel/WheelArt.h"

#include "shell/art/ArtKit.h"

#include <array>
#include <cmath>
#include <vector>

namespace FortuneWheel::art {

using namespace shell::art;

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Painter;
using engine::Vec2;

namespace {
constexpr float kPi = 3.14159265f;
// A sector thus spans 44 degrees, while the controller's eight stops are 45 apart, which leaves a
// 1 degree gap between neighbours.
constexpr float kHalfSector = 22.0f; // degrees either side of the sector's direction
}

Bitmap wheelSector()
{
    float radius = kWheelSectorRadius;
    // The sector is tallest at the two ends of its arc, so the chord between them sets the height,
    // plus 2 pixels of margin on either side. A radius of 100 gives 74.9, rounded up to 75, plus 4
    // = 79.
    int height = static_cast<int>(std::ceil(2 * radius * std::sin(kHalfSector * kPi / 180))) + 4;
    int width = static_cast<int>(radius) + 4;
    Bitmap art = Painter::canvas(width, height);
    Painter painter(art);
    // The tip lies at the right edge, halfway up, and the sector opens to the left. Code that
    // places pieces around the wheel's centre depends on this spot.
    Vec2 apex{static_cast<float>(width) - 2, static_cast<float>(height) / 2};
    // Clock-face angles: 270 is 9 o'clock, the sector's direction.
    float from = 270 - kHalfSector;
    float to = 270 + kHalfSector;
    painter.fillSector(apex, 0, radius, from, to,
                       Paint::radial(apex, radius, {{0, Color{0.62f, 0.62f, 0.62f, 1}}, {0.45f, Color{0.9f, 0.9f, 0.9f, 1}},
                                                    {0.9f, Color{1, 1, 1, 1}}, {1, Color{0.86f, 0.86f, 0.86f, 1}}}));
    // A soft light band across the middle of the sector, as if lit from above.
    painter.fillSector(apex, radius * 0.35f, radius * 0.97f, 270 - kHalfSector * 0.45f, 270 + kHalfSector * 0.2f,
                       Color{1, 1, 1, 0.18f});
    return art;
}

Bitmap wheelFace()
{
    Bitmap art = Painter::canvas(660, 660);
    Painter painter(art);
    Vec2 c{330, 330};
    painter.setShadow({0, 14}, Color{0, 0, 0, 0.5f}, 20);
    painter.fillCircle(c, 326, hex(0xb8730d));
    painter.clearShadow();
    painter.fillCircle(c, 322, Paint::radial({250, 240}, 460, {{0, hex(0xfff0a0)}, {0.5f, hex(0xf7c23a)}, {1, hex(0xc77d0a)}}));
    // The band the pins turn in.
    painter.fillRing(c, 296, 318, Paint::radial(c, 318, {{0.9f, hex(0x6d0f3f)}, {1, hex(0x9c1a5a)}}));
    painter.strokeCircle(c, 318, 2, hex(0xffe27a));
    painter.strokeCircle(c, 296, 2, hex(0xffe27a));
    return art;
}

Bitmap wheelFrame()
{
    Bitmap art = Painter::canvas(720, 720);
    Painter painter(art);
    Vec2 c{360, 360};
    painter.fillRing(c, 322, 352, Paint::radial({270, 250}, 520, {{0, hex(0xfff3b0)}, {0.5f, hex(0xf5b82a)}, {1, hex(0xa8610a)}}));
    painter.strokeCircle(c, 352, 3, hex(0x7a4306));
    painter.strokeCircle(c, 322, 3, hex(0x7a4306));
    for (int i = 0; i < 24; ++i) {
        float a = static_cast<float>(i) * 15 * kPi / 180;
        // Sine for x and minus cosine for y put bulb 0 at 12 o'clock and run clockwise; bulb 6, at
        // 90 degrees, lands at (697, 360). Radius 337 is the middle of the ring from 322 to 352.
        Vec2 p{c.x + 337 * std::sin(a), c.y - 337 * std::cos(a)};
        painter.fillCircle(p, 8.5f, hex(0x8a4a06));
        painter.fillCircle(p, 6.5f, Paint::radial({p.x - 2, p.y - 2}, 8, hex(0xffffff), hex(0xffd27a)));
    }
    return art;
}

Bitmap wheelBulbGlow()
{
    Bitmap art = Painter::canvas(720, 720);
    Painter painter(art);
    Vec2 c{360, 360};
    // Lights every second bulb, twelve of 24 and 30 degrees apart, so turning this sprite by 15
    // degrees moves the glow onto the others.
    for (int i = 0; i < 24; i += 2) {
        float a = static_cast<float>(i) * 15 * kPi / 180;
        Vec2 p{c.x + 337 * std::sin(a), c.y - 337 * std::cos(a)};
        // The halo reaches 337 + 22 = 359 from the centre, 1 short of the canvas edge; a larger
        // one would be cut off.
        painter.fillCircle(p, 22, Paint::radial(p, 22, {{0, Color{1, 1, 0.85f, 0.95f}}, {0.35f, Color{1, 0.9f, 0.5f, 0.55f}},
                                                       {1, Color{1, 0.8f, 0.3f, 0}}}));
    }
    return art;
}

Bitmap wheelHub()
{
    Bitmap art = Painter::canvas(150, 150);
    Painter painter(art);
    // The centre is 2 above the middle of the canvas, leaving more room below for the shadow.
    Vec2 c{75, 73};
    painter.setShadow({0, 5}, Color{0, 0, 0, 0.45f}, 8);
    painter.fillCircle(c, 66, hex(0xa8610a));
    painter.clearShadow();
    painter.fillCircle(c, 62, Paint::radial({58, 52}, 90, {{0, hex(0xfff6c8)}, {0.5f, hex(0xffcc3a)}, {1, hex(0xd0860c)}}));
    painter.fillCircle(c, 44, Paint::radial({62, 58}, 60, {{0, hex(0xff7aa0)}, {0.6f, hex(0xd8195a)}, {1, hex(0x8a0c3a)}}));
    painter.fillStar(c, 34, 15, 5, Paint::vertical(40, 108, hex(0xfffbe0), hex(0xffc83a)));
    painter.fillEllipse({60, 48}, {18, 8}, Color{1, 1, 1, 0.5f});
    return art;
}

Bitmap wheelPointer()
{
    Bitmap art = Painter::canvas(110, 140);
    Painter painter(art);
    // A drop pointing down: a round head and the two tangents from it to the tip.
    auto drop = [&painter](Vec2 head, float radius, Vec2 tip, const Paint& paint) {
        // Angle between the line to the tip and the radius to a tangent point. For radius 42 and a
        // tip 88 below, it is about 61.5 degrees. The tip must be straight below the head and at
        // least a radius away, or acos has no valid result.
        float spread = std::acos(radius / (tip.y - head.y));
        std::vector<Vec2> outline;
        // With y pointing down, 90 degrees faces the tip. The arc runs from about 151.5 to 388.5
        // degrees, over the top of the head, and the tip added afterwards closes both straight
        // sides.
        float from = kPi / 2 + spread;
        float to = kPi / 2 - spread + 2 * kPi;
        for (int i = 0; i <= 48; ++i) {
            float a = from + (to - from) * static_cast<float>(i) / 48;
            outline.push_back({head.x + radius * std::cos(a), head.y + radius * std::sin(a)});
        }
        outline.push_back(tip);
        painter.fillPolygon(outline, paint);
    };
    painter.setShadow({0, 6}, Color{0, 0, 0, 0.45f}, 8);
    drop({55, 48}, 42, {55, 136}, hex(0xffe27a));
    painter.clearShadow();
    // A smaller drop on the same head centre leaves the gold one showing as a rim, 7 wide around
    // the head.
    drop({55, 48}, 35, {55, 122}, Paint::radial({44, 34}, 90, {{0, hex(0xff8aa8)}, {0.5f, hex(0xf0204e)}, {1, hex(0x9a0a30)}}));
    painter.fillCircle({55, 48}, 14, Paint::radial({51, 44}, 16, hex(0xffffff), hex(0xffc83a)));
    painter.fillEllipse({42, 28}, {12, 6}, Color{1, 1, 1, 0.55f});
    return art;
}

Bitmap wheelPin()
{
    Bitmap art = Painter::canvas(28, 28);
    Painter painter(art);
    painter.setShadow({0, 2}, Color{0, 0, 0, 0.5f}, 3);
    painter.fillCircle({14, 13}, 10, hex(0xa8610a));
    painter.clearShadow();
    painter.fillCircle({14, 13}, 8, Paint::radial({11, 10}, 11, hex(0xffffff), hex(0xf2b52a)));
    return art;
}

Bitmap wheelStand()
{
    Bitmap art = Painter::canvas(360, 160);
    Painter painter(art);
    std::array<Vec2, 4> leg{Vec2{150, 0}, Vec2{210, 0}, Vec2{250, 130}, Vec2{110, 130}};
    painter.setShadow({0, 6}, Color{0, 0, 0, 0.4f}, 8);
    painter.fillPolygon(leg, Paint::linear({110, 0}, {250, 0}, {{0, hex(0xa8610a)}, {0.4f, hex(0xffe08a)}, {1, hex(0xb8730d)}}));
    // The base starts at y 118 and the leg ends at 130, so it must be drawn second to cover the
    // leg's foot.
    painter.fillRoundedRect({60, 118, 240, 36}, 18, Paint::vertical(118, 154, hex(0xffd45a), hex(0xb8730d)));
    painter.clearShadow();
    painter.fillRoundedRect({76, 122, 208, 10}, 5, Color{1, 1, 1, 0.4f});
    return art;
}

} // namespace FortuneWheel::art
